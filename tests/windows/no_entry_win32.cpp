/* A Windows DLL that loads but has neither `main` nor `ext_main`: the driver must refuse it
 * cleanly. */
extern "C" __declspec(dllexport) int not_an_entry(void) {
    return 0;
}
