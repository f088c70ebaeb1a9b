// Loaded by the dynamic-library tests; its exports answer fixed values so that a test can tell
// that it called into this very library.

extern "C" __declspec(dllexport) int TestLibraryAnswer() {
    return 42;
}
