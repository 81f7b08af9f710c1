#include "sociallib/TestSNSWrapper.h"

#include "sociallib/SNSEnums.h"

namespace sociallib
{

TestSNSWrapper::TestSNSWrapper() : FixedAnswersSNSWrapper({.network = CLIENT_SNS_TEST, .uid = "TesterMan"}) {}

}  // namespace sociallib
