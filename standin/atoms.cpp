// Atoms: the host's typed argument cells (6 bytes on 32-bit builds).
#include "standin/internal.h"

static_assert(sizeof(void *) != 4 || sizeof(host_atom) == 6, "the host's atom is 6 bytes");

extern "C" host_long atom_gettype(const host_atom *a) {
    return a ? (host_long)a->type : (host_long)HOST_ARG_NOTHING;
}

extern "C" host_symbol *atom_getsym(const host_atom *a) {
    if (a && a->type == HOST_ARG_SYM && a->w.s)
        return a->w.s;
    return gensym("");
}

extern "C" host_err atom_setlong(host_atom *a, host_long value) {
    a->type = HOST_ARG_LONG;
    a->w.l = value;
    return 0;
}

extern "C" host_err atom_setfloat(host_atom *a, double value) {
    a->type = HOST_ARG_FLOAT;
    a->w.f = (float)value;
    return 0;
}

int atom_number(const host_atom *a, double *value) {
    if (a->type == HOST_ARG_LONG) {
        *value = a->w.l;
        return 1;
    }
    if (a->type == HOST_ARG_FLOAT) {
        *value = a->w.f;
        return 1;
    }
    return 0;
}
