// Classes and attributes through the host API: a test class registered the way an external
// registers one, its defaults, clip filters by creation argument and by message, and the
// class as printed.
#include "line_capture.h"

#include <gtest/gtest.h>
#include <stddef.h>

namespace {
// Registers a small class with three long attributes through the host's class calls, makes
// instances from atoms and compares the values stored in the object with those expected.
// registered_probe builds the class once and leaves it in probe_class, which probe_new needs for
// its allocation, so each test gets the class through it. atoms_of turns words into typed atoms,
// and attr_value reads an attribute back by name. The host object has to stay the first member,
// because one address serves both as probe_object and as host_object.
struct probe_object {
    host_object ob;
    host_long clipped;
    host_long free_value;
    host_long low_only;
};

// Null until registered_probe has run; afterwards it is shared by the tests, so the name is
// registered once per process.
host_class *probe_class;

// The defaults are written before attr_args_process, so that an attribute named in the arguments
// replaces its default and the others keep theirs: no arguments give 2, 1, 0.
void *probe_new(host_symbol *, host_long argc, host_atom *argv) {
    probe_object *x = (probe_object *)object_alloc(probe_class);
    x->clipped = 2;
    x->free_value = 1;
    x->low_only = 0;
    attr_args_process(x, argc, argv);
    return x;
}

// The attributes are plain longs inside the object, so there is nothing of its own to release.
void probe_free(host_object *) {}

void probe_bang(host_object *x, host_symbol *, host_long, host_atom *) {
    object_warn(x, "probe %s", "banged");
}

// The order matters: standin_init comes before class_new, each attribute is added before its
// filter, label or style is attached by name, and class_register comes last.
host_class *registered_probe() {
    if (probe_class)
        return probe_class;
    standin_init();
    probe_class = class_new("probe", (host_method)probe_new, (host_method)probe_free,
                            sizeof(probe_object), nullptr, HOST_ARG_GIMME, HOST_ARG_NOTHING);
    class_addmethod(probe_class, (host_method)probe_bang, "bang", HOST_ARG_GIMME, HOST_ARG_NOTHING);
    // Attributes added from here until class_sticky_clear take the category Probe. That covers
    // clipped and free_value; low_only is added after the clear and prints category none.
    class_sticky(probe_class, gensym("sticky_attr"), gensym("category"),
                 host_category_attribute("Probe"));
    class_addattr(probe_class, attr_offset_new("clipped", gensym("long"), 0, nullptr, nullptr,
                                               offsetof(probe_object, clipped)));
    // Both flags are 1, so both bounds hold: 9 becomes 7 and -9 becomes -2.
    attr_addfilter_clip(class_attr_get(probe_class, gensym("clipped")), -2, 7, 1, 1);
    class_attr_addattr_format(probe_class, "clipped", "label", gensym("symbol"), 0, "s",
                              gensym("Clipped Value"));
    class_addattr(probe_class, attr_offset_new("free_value", gensym("long"), 0, nullptr, nullptr,
                                               offsetof(probe_object, free_value)));
    class_attr_addattr_parse(probe_class, "free_value", "style", gensym("symbol"), 0, "onoff");
    class_sticky_clear(probe_class, gensym("sticky_attr"), gensym("category"));
    class_addattr(probe_class, attr_offset_new("low_only", gensym("long"), 0, nullptr, nullptr,
                                               offsetof(probe_object, low_only)));
    // The last flag is 0, so the upper bound of 0 is not applied: 3000000000.0 gets past the
    // filter, and the class prints as clip 0.5 - with no maximum.
    attr_addfilter_clip(class_attr_get(probe_class, gensym("low_only")), 0.5, 0, 1, 0);
    class_register(gensym("probe_space"), probe_class);
    return probe_class;
}

// A word that strtod reads to its end becomes a float atom if it has a point ("5.9") and a long
// atom if not ("9"); other words, such as "@clipped", become symbols.
std::vector<host_atom> atoms_of(std::initializer_list<const char *> symbols_or_numbers) {
    std::vector<host_atom> atoms;
    for (const char *word : symbols_or_numbers) {
        host_atom a;
        char *end;
        double v = strtod(word, &end);
        if (*end == '\0' && end != word && strchr(word, '.'))
            atom_setfloat(&a, v);
        else if (*end == '\0' && end != word)
            atom_setlong(&a, (host_long)v);
        else {
            a.type = HOST_ARG_SYM;
            a.w.s = gensym(word);
        }
        atoms.push_back(a);
    }
    return atoms;
}

double attr_value(host_object *x, const char *name) {
    // No case expects -999, so a read that fails also shows up in the caller's comparison.
    double v = -999;
    EXPECT_TRUE(standin_attr_get(x, gensym(name), &v)) << name;
    return v;
}
} // namespace

TEST(Attributes, DefaultsAndCreationArguments) {
    line_capture capture;
    host_class *c = registered_probe();
    struct {
        std::initializer_list<const char *> args;
        double clipped, free_value, low_only;
    } cases[] = {
        {{}, 2, 1, 0},
        {{"@clipped", "9"}, 7, 1, 0},
        {{"@clipped", "-9"}, -2, 1, 0},
        {{"@clipped", "5.9", "@free_value", "-40"}, 5, -40, 0},
        {{"ignored", "3", "@free_value", "2147483647"}, 2, 2147483647, 0},
        {{"@low_only", "-3"}, 2, 1, 0}, /* clipped to 0.5, stored truncated */
        {{"@low_only", "3000000000.0"}, 2, 1, 2147483647},
        {{"@clipped", "@free_value", "0"}, 2, 0, 0},
    };
    // Words before the first @ name set nothing, so "ignored 3" leaves clipped at 2. In the last
    // case @clipped is followed directly by another attribute name: it keeps its default, and
    // @free_value is still taken as 0.
    for (const auto &test : cases) {
        std::vector<host_atom> atoms = atoms_of(test.args);
        host_object *x = standin_instance_new(c, (int32_t)atoms.size(), atoms.data());
        ASSERT_NE(x, nullptr);
        std::string shown;
        for (const char *w : test.args)
            shown += std::string(w) + " ";
        EXPECT_EQ(attr_value(x, "clipped"), test.clipped) << shown;
        EXPECT_EQ(attr_value(x, "free_value"), test.free_value) << shown;
        EXPECT_EQ(attr_value(x, "low_only"), test.low_only) << shown;
        standin_instance_free(x);
    }
    // One capture spans all the cases, so this also shows that clipping and truncation are silent;
    // the single line comes from the @clipped without a value.
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "error: probe: attribute clipped needs a number");
}

TEST(Attributes, MessagesSetThroughTheFilter) {
    line_capture capture;
    host_object *x = standin_instance_new(registered_probe(), 0, nullptr);
    // One object lives through all the cases, so their order counts: "x" is no number and leaves
    // the 7 set just before it. 6.99 is within the bounds and truncated to 6, while -2.5 is below
    // them and ends at -2.
    struct {
        const char *value;
        double clipped;
    } cases[] = {{"0", 0}, {"9", 7}, {"-3", -2}, {"6.99", 6}, {"-2.5", -2}, {"7", 7}, {"x", 7}};
    for (const auto &test : cases) {
        std::vector<host_atom> atoms = atoms_of({test.value});
        standin_deliver(x, gensym("clipped"), 1, atoms.data());
        EXPECT_EQ(attr_value(x, "clipped"), test.clipped) << "value " << test.value;
    }
    standin_deliver(x, gensym("bang"), 0, nullptr);
    standin_deliver(x, gensym("nosuch"), 0, nullptr);
    const std::vector<std::string> expected = {"error: probe: attribute clipped needs a number",
                                               "warning: probe: probe banged",
                                               "error: probe: doesn't understand \"nosuch\""};
    EXPECT_EQ(capture.lines, expected);
    standin_instance_free(x);
}

TEST(Attributes, ClassPrintedAsRegistered) {
    line_capture capture;
    host_class *c = registered_probe();
    // The namespace is part of the key: the same class name looked up under box finds nothing.
    EXPECT_EQ(standin_find_class(gensym("probe_space"), gensym("probe")), c);
    EXPECT_EQ(standin_find_class(gensym("box"), gensym("probe")), nullptr);
    standin_print_class(c);
    // The numbers 8 0 are the argument types given at registration, HOST_ARG_GIMME and
    // HOST_ARG_NOTHING. Attributes come out in the order they were added.
    const std::vector<std::string> expected = {
        "class probe namespace probe_space",
        "new 8 0",
        "method bang 8 0",
        "attr clipped type long filter clip -2 7 label \"Clipped Value\" style none category "
        "Probe",
        "attr free_value type long filter none label none style onoff category Probe",
        "attr low_only type long filter clip 0.5 - label none style none category none"};
    EXPECT_EQ(capture.lines, expected);
}
