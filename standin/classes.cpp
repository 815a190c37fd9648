// Classes: registration (class_new, class_addmethod, class_register), instance records
// (object_alloc), the chain from an object's first word to its class record, and delivery of
// messages to an object's class methods (object_method_typed; each host's further calls are in
// max32/ and max64/).
#include "standin/internal.h"

#include <mutex>
#include <stdlib.h>
#include <string.h>
#include <vector>

struct method_entry {
    host_symbol *name;
    host_method fn;
    std::vector<int> types; /* without the closing HOST_ARG_NOTHING */
};

struct standin_class_info {
    host_method new_fn = nullptr;
    host_method free_fn = nullptr;
    host_long size = 0;
    std::vector<int> new_types;
    std::vector<method_entry> methods;
    std::vector<standin_attr *> attrs;
    std::vector<attr_own> sticky;
    host_symbol *name_space = nullptr;
    int kind = 0;
};

namespace {
enum { TYPE_LIST_MAX = 16 };

typedef void *(*gimme_new_fn)(host_symbol *, host_long, host_atom *);
typedef void *(*plain_new_fn)(void);
typedef void (*free_fn)(host_object *);
typedef void (*gimme_fn)(host_object *, host_symbol *, host_long, host_atom *);
typedef void (*plain_fn)(host_object *);
typedef void (*assist_fn)(host_object *, void *, host_long, host_long, char *);

struct registration {
    host_symbol *name_space;
    host_class *c;
};

std::vector<registration> &registrations() {
    static auto *list = new std::vector<registration>; /* classes live for the process */
    return *list;
}

std::vector<int> read_type_list(int first, va_list ap) {
    std::vector<int> types;
    for (int type = first; type != HOST_ARG_NOTHING && types.size() < TYPE_LIST_MAX;
         type = va_arg(ap, int))
        types.push_back(type);
    return types;
}

const method_entry *find_method(host_class *c, host_symbol *name) {
    for (const method_entry &m : c->info->methods)
        if (m.name == name)
            return &m;
    return nullptr;
}

void print_type_list(char *line, size_t size, const std::vector<int> &types) {
    for (int type : types) {
        size_t used = strlen(line);
        snprintf(line + used, size - used, " %d", type);
    }
    size_t used = strlen(line);
    snprintf(line + used, size - used, " 0");
}
} // namespace

/* The 64-bit host's first type code is 16 bits wide: va_start after it relies on the
 * compiler's (GCC's) handling of a promoted last parameter, as the host's own does. */
extern "C" host_class *class_new(const char *name, host_method new_fn, host_method free_fn,
                                 host_long size, host_method menu_fn, host_type_code type, ...) {
    (void)menu_fn;
    host_class *c = new host_class;
    memset(c, 0, sizeof *c);
    c->name = gensym(name);
    c->table[0] = c;
    c->info = new standin_class_info;
    c->info->new_fn = new_fn;
    c->info->free_fn = free_fn;
    c->info->size = size;
    va_list ap;
    va_start(ap, type);
    c->info->new_types = read_type_list(type, ap);
    va_end(ap);
    return c;
}

extern "C" host_err class_addmethod(host_class *c, host_method fn, const char *name, ...) {
    va_list ap;
    va_start(ap, name);
    int first = va_arg(ap, int);
    method_entry m = {gensym(name), fn, read_type_list(first, ap)};
    va_end(ap);
    c->info->methods.push_back(m);
    return 0;
}

extern "C" host_err class_register(host_symbol *name_space, host_class *c) {
    c->info->name_space = name_space;
    registrations().push_back(registration{name_space, c});
    return 0;
}

void class_set_kind(host_class *c, int kind) {
    c->info->kind = kind;
}

int class_kind(host_class *c) {
    return c ? c->info->kind : 0;
}

void class_attach(host_class *c, void *obj) {
    void *place = &c->table[CLASS_TABLE_PLACE];
    memcpy(obj, &place, sizeof place);
}

void class_add_attr_record(host_class *c, standin_attr *attr) {
    c->info->attrs.push_back(attr);
}

standin_attr *class_find_attr(host_class *c, host_symbol *name) {
    for (standin_attr *attr : c->info->attrs)
        if (attr->name == name)
            return attr;
    return nullptr;
}

int class_attr_count(host_class *c) {
    return (int)c->info->attrs.size();
}

standin_attr *class_attr_at(host_class *c, int index) {
    return c->info->attrs[(size_t)index];
}

void class_sticky_apply(host_class *c, standin_attr *attr) {
    for (const attr_own &own : c->info->sticky)
        if (attr->own_count < ATTR_OWN_MAX)
            attr->own[attr->own_count++] = own;
}

extern "C" host_err class_sticky(host_class *c, host_symbol *sticky, host_symbol *name,
                                 host_object *attr) {
    (void)sticky;
    attr_own own;
    own.name = name;
    snprintf(own.value, sizeof own.value, "%s", attr ? ((standin_attr *)attr)->text : "");
    for (attr_own &held : c->info->sticky)
        if (held.name == name) {
            held = own;
            return 0;
        }
    c->info->sticky.push_back(own);
    return 0;
}

extern "C" host_err class_sticky_clear(host_class *c, host_symbol *sticky, host_symbol *name) {
    (void)sticky;
    std::vector<attr_own> &list = c->info->sticky;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].name == name) {
            list.erase(list.begin() + (long)i);
            break;
        }
    return 0;
}

extern "C" void *object_alloc(host_class *c) {
    size_t size = c->info->size > (host_long)sizeof(host_object) ? (size_t)c->info->size
                                                                 : sizeof(host_object);
    void *obj = calloc(1, size);
    if (obj)
        class_attach(c, obj);
    return obj;
}

extern "C" host_class *standin_class_of(host_object *obj) {
    char *place;
    memcpy(&place, obj, sizeof place);
    host_class *c;
    memcpy(&c, place - STANDIN_CLASS_BACK, sizeof c);
    return c;
}

extern "C" host_class *standin_find_class(host_symbol *name_space, host_symbol *name) {
    for (const registration &r : registrations())
        if (r.name_space == name_space && r.c->name == name)
            return r.c;
    return nullptr;
}

extern "C" int standin_class_count(host_symbol *name_space) {
    int count = 0;
    for (const registration &r : registrations())
        count += r.name_space == name_space;
    return count;
}

extern "C" host_class *standin_class_at(host_symbol *name_space, int index) {
    for (const registration &r : registrations())
        if (r.name_space == name_space && index-- == 0)
            return r.c;
    return nullptr;
}

extern "C" host_object *standin_instance_new(host_class *c, int32_t argc, host_atom *argv) {
    if (!c->info->new_fn)
        return nullptr;
    if (c->info->new_types.empty())
        return (host_object *)((plain_new_fn)c->info->new_fn)();
    return (host_object *)((gimme_new_fn)c->info->new_fn)(c->name, argc, argv);
}

extern "C" void standin_instance_free(host_object *obj) {
    if (!obj)
        return;
    host_class *c = standin_class_of(obj);
    if (c->info->free_fn)
        ((free_fn)c->info->free_fn)(obj);
    outlets_free_owned(obj);
    free(obj);
}

extern "C" void standin_deliver(host_object *obj, host_symbol *selector, int32_t argc,
                                host_atom *argv) {
    object_trace_message(obj, selector, argc, argv);
    host_class *c = standin_class_of(obj);
    const method_entry *m = find_method(c, selector);
    if (m && m->types.size() == 1 && m->types[0] == HOST_ARG_GIMME) {
        ((gimme_fn)m->fn)(obj, selector, argc, argv);
        return;
    }
    if (m && m->types.empty()) {
        ((plain_fn)m->fn)(obj);
        return;
    }
    standin_attr *attr = class_find_attr(c, selector);
    if (attr && !m) {
        attr_set_from_atoms(obj, attr, argc, argv);
        return;
    }
    console_printf("error", obj, "doesn't understand \"%s\"", selector->name);
}

extern "C" host_err object_method_typed(host_object *x, host_symbol *selector, host_long argc,
                                        host_atom *argv, host_atom *rv) {
    (void)rv;
    require_main_thread("object_method_typed");
    standin_deliver(x, selector, argc, argv);
    return 0;
}

host_method class_method(host_class *c, host_symbol *name) {
    const method_entry *m = find_method(c, name);
    return m ? m->fn : nullptr;
}

extern "C" int standin_assist(host_object *obj, int32_t kind, int32_t index, char *text) {
    const method_entry *m = find_method(standin_class_of(obj), gensym("assist"));
    if (!m)
        return 0;
    ((assist_fn)m->fn)(obj, nullptr, kind, index, text);
    return 1;
}

extern "C" void standin_print_class(host_class *c) {
    standin_class_info *info = c->info;
    standin_line("class %s namespace %s", c->name->name,
                 info->name_space ? info->name_space->name : "none");
    char line[512] = "new";
    print_type_list(line, sizeof line, info->new_types);
    standin_line("%s", line);
    for (const method_entry &m : info->methods) {
        snprintf(line, sizeof line, "method %s", m.name->name);
        print_type_list(line, sizeof line, m.types);
        standin_line("%s", line);
    }
    for (standin_attr *attr : info->attrs) {
        char filter[128] = "none";
        if (attr->clip) {
            char lo[32] = "-", hi[32] = "-";
            if (attr->use_min)
                standin_format_number(lo, sizeof lo, attr->min);
            if (attr->use_max)
                standin_format_number(hi, sizeof hi, attr->max);
            snprintf(filter, sizeof filter, "clip %s %s", lo, hi);
        }
        snprintf(line, sizeof line, "attr %s type %s filter %s", attr->name->name,
                 attr->type ? attr->type->name : "none", filter);
        static const char *const shown[] = {"label", "style", "category"};
        for (const char *name : shown) {
            const char *value = attr_own_value(attr, name);
            size_t used = strlen(line);
            if (!value)
                snprintf(line + used, sizeof line - used, " %s none", name);
            else if (!*value || strchr(value, ' '))
                snprintf(line + used, sizeof line - used, " %s \"%s\"", name, value);
            else
                snprintf(line + used, sizeof line - used, " %s %s", name, value);
        }
        standin_line("%s", line);
    }
}
