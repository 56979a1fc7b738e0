// Under the address sanitizer the window tests keep every check but the leak report: the X,
// D-Bus and Mesa libraries keep a few allocations to the end of the process, some of them in
// driver code unloaded before the report, where no suppression can name them. The programs
// these tests start inherit the same setting (see XvfbDisplay).
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
