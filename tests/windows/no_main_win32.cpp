/* A Windows DLL that loads but has no `main`: the driver must refuse it cleanly. */
extern "C" __declspec(dllexport) int not_main(void) {
    return 0;
}
