#pragma once

#include "sociallib/FixedAnswersSNSWrapper.h"

namespace sociallib
{

/// The test network (2): answers a handful of requests at once with fixed data, and is always signed in.
class TestSNSWrapper : public FixedAnswersSNSWrapper
{
public:
    TestSNSWrapper();

    bool isLoggedIn() override { return true; }
};

}  // namespace sociallib
