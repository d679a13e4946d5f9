// The options a sanitizer build of a test or fuzz program starts with: stop at the first report,
// and read the suppression files (findings inside JUCE only). The sanitizer runtimes look these
// functions up; options in the environment still override them. In a build without sanitizers
// nothing calls them.

#ifndef TAVO_SANITIZER_FILES
 #error "TAVO_SANITIZER_FILES must name the folder of the suppression files"
#endif

extern "C"
{
    const char* __asan_default_options()
    {
        return "halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1";
    }

    const char* __lsan_default_options()
    {
        return "suppressions=" TAVO_SANITIZER_FILES "/lsan.supp:print_suppressions=0";
    }

    const char* __ubsan_default_options()
    {
        return "halt_on_error=1:print_stacktrace=1:suppressions=" TAVO_SANITIZER_FILES "/ubsan.supp";
    }

    const char* __tsan_default_options()
    {
        return "halt_on_error=1:second_deadlock_stack=1:suppressions=" TAVO_SANITIZER_FILES "/tsan.supp";
    }
}
