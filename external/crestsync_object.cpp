/* The instance's handlers: constructor, destructor, assistance, and the align and alignto
 * messages, which go to the host's deferred queue unchanged. */
#include "align/align_job.h"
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
        sprintf(text, "Instructions In");
    else
        sprintf(text, "Bang on Success");
}

void crestsync_align(crestsync_object *x, host_symbol *selector, host_long argc, host_atom *argv) {
    defer(&x->header.ob, crestsync_align_deferred, selector, argc, argv);
}
