// The two entry points of libFuzzer, the same for every fuzzer: each program links this file with its own `kFuzzer`.

#include "Fuzz/Support/FuzzInput.h"

#include "host/Directories.h"
#include "host/Log.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!std::getenv("SPEEDHALL_LOG"))
        host::SetLogLevel(host::LogLevel::Off);
    std::filesystem::create_directories(fuzz::ScratchFolder());
    std::atexit([] { std::filesystem::remove_all(fuzz::ScratchFolder()); });
    host::SetHomeDirectory(fuzz::ScratchFolder().string());
    if (fuzz::kFuzzer.setUp)
        fuzz::kFuzzer.setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::kFuzzer.read({reinterpret_cast<const char*>(data), size});
    return 0;
}
