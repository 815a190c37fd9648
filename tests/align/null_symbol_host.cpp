/* A host whose atom_getsym gives no symbol at all for a symbol atom holding none (the
 * stand-in gives the empty symbol instead). Linked into this test program only, it takes
 * the stand-in's place for the external's objects; otherwise it answers as the stand-in. */
#include "host/max_api.h"

extern "C" host_symbol *atom_getsym(const host_atom *a) {
    if (a && a->type == HOST_ARG_SYM)
        return a->w.s;
    return gensym("");
}
