/* The instance's handlers: constructor, destructor, assistance, and the align and alignto
 * messages, which go to the host's deferred queue unchanged (or, beyond the most atoms the
 * host's defer takes, as the atoms the job reads). */
#include "align/align_job.h"
#include "align/buffer_list.h"
#include "external/crestsync.h"

host_class *crestsync_class = nullptr;

void *crestsync_new(host_symbol *selector, host_long argc, host_atom *argv) {
    (void)selector;
    crestsync_object *x = (crestsync_object *)object_alloc(crestsync_class);
    if (!x)
        return nullptr;
    x->bang_outlet = bangout(&x->header.ob);
    x->resize = 1;
    x->writechan = 1;
    x->readchan = 1;
    attr_args_process(x, argc, argv);
    return x;
}

void crestsync_free(crestsync_object *x) {
    (void)x;
}

void crestsync_assist(crestsync_object *x, void *box, host_long kind, host_long index, char *text) {
    (void)x;
    (void)box;
    (void)index;
    if (kind == 1)
        host_write_text(text, "Instructions In");
    else
        host_write_text(text, "Bang on Success");
}

#if HOST_DEFER_MAX_ATOMS < INT32_MAX
/* A message with more atoms than the host's defer takes (the 64-bit host's count has 16
 * bits): deferred with the atoms the job uses, which it reads as it would the whole. */
__attribute__((noinline)) static void defer_kept(crestsync_object *x, host_symbol *selector,
                                                 host_long argc, const host_atom *argv) {
    host_atom kept[2 * MAX_BUFFERS];
    const int32_t count = buffer_list_keep(selector == gensym("align"), argc, argv, kept);
    defer(&x->header.ob, crestsync_align_deferred, selector, (host_defer_count)count, kept);
}
#endif

void crestsync_align(crestsync_object *x, host_symbol *selector, host_long argc, host_atom *argv) {
#if HOST_DEFER_MAX_ATOMS < INT32_MAX
    if (argc > HOST_DEFER_MAX_ATOMS) {
        defer_kept(x, selector, argc, argv);
        return;
    }
#endif
    defer(&x->header.ob, crestsync_align_deferred, selector, (host_defer_count)argc, argv);
}
