// Atoms: the host's typed argument cells (6 bytes on 32-bit builds of the 32-bit host's
// interface, 16 on the 64-bit host's, where a float atom holds a double).
#include "standin/internal.h"

static_assert(sizeof(void *) != 4 || sizeof(host_atom) == 6, "the host's atom is 6 bytes");
#if defined(CRESTSYNC_HOST_MAX64)
static_assert(sizeof(host_atom) == 16, "the 64-bit host's atom is 16 bytes");
#endif

extern "C" host_long atom_gettype(const host_atom *a) {
    return a ? (host_long)a->type : (host_long)HOST_ARG_NOTHING;
}

extern "C" host_symbol *atom_getsym(const host_atom *a) {
    if (a && a->type == HOST_ARG_SYM && a->w.s)
        return a->w.s;
    return gensym("");
}

extern "C" host_err atom_setlong(host_atom *a, host_atom_long value) {
    a->type = HOST_ARG_LONG;
    a->w.l = value;
    return 0;
}

extern "C" host_err atom_setfloat(host_atom *a, double value) {
    a->type = HOST_ARG_FLOAT;
    a->w.f = (decltype(a->w.f))value;
    return 0;
}

int atom_number(const host_atom *a, double *value) {
    if (a->type == HOST_ARG_LONG) {
        *value = (double)a->w.l;
        return 1;
    }
    if (a->type == HOST_ARG_FLOAT) {
        *value = a->w.f;
        return 1;
    }
    return 0;
}
