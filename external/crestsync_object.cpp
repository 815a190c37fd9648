/* The instance's handlers: constructor, destructor, assistance, and the align and alignto
 * messages, which go to the host's deferred queue unchanged (or, beyond the most atoms the
 * host's defer takes, as the atoms the job reads). */
#include "align/align_job.h"
#include "align/buffer_list.h"
#include "external/crestsync.h"

host_class *crestsync_class = nullptr;

#if HOST_ARGS_MAX < INT32_MAX
static int32_t is_setting(const host_atom *a) {
    return atom_gettype(a) == HOST_ARG_SYM && atom_getsym(a)->name[0] == '@';
}

/* More creation atoms than the host's count holds (its 16 bits on the 64-bit host): each
 * "@name" setting is applied on its own, with as many of its values as the count holds (an
 * attribute of this class takes the first). Plain atoms before the first setting are not
 * settings. */
static void apply_settings_apart(crestsync_object *x, host_long argc, host_atom *argv) {
    host_long i = 0;
    while (i < argc && !is_setting(&argv[i]))
        ++i;
    while (i < argc) {
        host_long end = i + 1;
        while (end < argc && !is_setting(&argv[end]))
            ++end;
        const host_long count = end - i > HOST_ARGS_MAX ? HOST_ARGS_MAX : end - i;
        attr_args_process(x, (host_args_count)count, argv + i);
        i = end;
    }
}
#endif

void *crestsync_new(host_symbol *selector, host_long argc, host_atom *argv) {
    (void)selector;
    crestsync_object *x = (crestsync_object *)object_alloc(crestsync_class);
    if (!x)
        return nullptr;
    x->bang_outlet = bangout(&x->header.ob);
    x->resize = 1;
    x->writechan = 1;
    x->readchan = 1;
#if HOST_ARGS_MAX < INT32_MAX
    if (argc > HOST_ARGS_MAX) {
        apply_settings_apart(x, argc, argv);
        return x;
    }
#endif
    attr_args_process(x, (host_args_count)argc, argv);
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
/* Whether the selector is "align", told by its text: this runs on whatever thread delivered
 * the message, where the external calls nothing of the host but defer. */
static int32_t names_align(const host_symbol *selector) {
    const char *name = selector->name, *align = "align";
    while (*align && *name == *align) {
        ++name;
        ++align;
    }
    return *align == '\0' && *name == '\0';
}

/* A message with more atoms than the host's defer takes (the 64-bit host's count has 16
 * bits): deferred with the atoms the job uses, which it reads as it would the whole. */
__attribute__((noinline)) static void defer_kept(crestsync_object *x, host_symbol *selector,
                                                 host_long argc, const host_atom *argv) {
    host_atom kept[2 * MAX_BUFFERS];
    const int32_t count = buffer_list_keep(names_align(selector), argc, argv, kept);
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
