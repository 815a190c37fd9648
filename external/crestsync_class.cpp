/* The class: registers crestsync~ with its methods and attributes in the host's box
 * namespace, then prepares the buffer access layer. Called by the module's entry. */
#include "buffers/buffer_refs.h"
#include "external/crestsync.h"

#include <stddef.h>

/* Adds a 32-bit integer attribute that the host reads and writes at `offset` of the
 * record. */
static host_object *add_long_attribute(const char *name, host_long offset) {
    host_object *attr = attr_offset_new(name, gensym("long"), 0, nullptr, nullptr, offset);
    class_addattr(crestsync_class, attr);
    return attr;
}

/* A channel attribute: clipped to 1..4, labelled for the inspector. */
static void add_channel_attribute(const char *name, host_long offset, const char *label) {
    add_long_attribute(name, offset);
    attr_addfilter_clip(class_attr_get(crestsync_class, gensym(name)), 1.0, 4.0, 1, 1);
    class_attr_addattr_format(crestsync_class, name, "label", gensym("symbol"), 0, "s",
                              gensym(label));
}

/* writechan, resize and readchan, all in the inspector's category "Buffer". */
static void add_attributes(void) {
    host_object *category = host_category_attribute("Buffer");
    class_sticky(crestsync_class, gensym("sticky_attr"), gensym("category"), category);

    add_channel_attribute("writechan", offsetof(crestsync_object, writechan),
                          "Buffer Write Channel");

    add_long_attribute("resize", offsetof(crestsync_object, resize));
    class_attr_addattr_parse(crestsync_class, "resize", "style", gensym("symbol"), 0, "onoff");
    class_attr_addattr_format(crestsync_class, "resize", "label", gensym("symbol"), 0, "s",
                              gensym("Buffer Resize"));

    add_channel_attribute("readchan", offsetof(crestsync_object, readchan), "Buffer Read Channel");

    class_sticky_clear(crestsync_class, gensym("sticky_attr"), gensym("category"));
}

void crestsync_register_class(void) {
    crestsync_class =
        class_new("crestsync~", (host_method)crestsync_new, (host_method)crestsync_free,
                  sizeof(crestsync_object), nullptr, HOST_ARG_GIMME, HOST_ARG_NOTHING);
    class_addmethod(crestsync_class, (host_method)crestsync_assist, "assist", HOST_ARG_CANT,
                    HOST_ARG_NOTHING);
    class_addmethod(crestsync_class, (host_method)crestsync_align, "align", HOST_ARG_GIMME,
                    HOST_ARG_NOTHING);
    class_addmethod(crestsync_class, (host_method)crestsync_align, "alignto", HOST_ARG_GIMME,
                    HOST_ARG_NOTHING);
    crestsync_add_host_methods(crestsync_class);
    add_attributes();
    class_register(gensym("box"), crestsync_class);
    buffer_symbols_init();
}
