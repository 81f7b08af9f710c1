#include "Platform/NewDelegate.h"

int main(int argc, char** argv)
{
    NewDelegate delegate;
    return dravo::Main(argc, argv, delegate);
}
