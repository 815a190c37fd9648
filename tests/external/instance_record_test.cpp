/* The instance record and the host records it is made of, pinned by number for the host this
 * build is for: the 32-bit host's signal-object header of 32 bytes on 32-bit builds, the 64-bit
 * host's plain 32-byte object header, 16-byte atoms with the value at 8 and 16-byte symbols
 * with the bound object at 8; the attribute members are 4-byte integers on every host, as the
 * host's "long" attributes are. */
#include "external/crestsync.h"

#include <gtest/gtest.h>
#include <stddef.h>

namespace {

struct record_layout {
    size_t header, resize, writechan, readchan, bang_outlet, size;
};

#if defined(CRESTSYNC_HOST_MAX64)
const record_layout EXPECTED = {32, 32, 36, 40, 48, 56};
#elif UINTPTR_MAX == 0xffffffffu
const record_layout EXPECTED = {32, 32, 36, 40, 44, 48};
#else /* the 32-bit host's declarations at x86-64 Linux's widths */
const record_layout EXPECTED = {64, 64, 68, 72, 80, 88};
#endif

TEST(InstanceRecord, FieldsAtTheirOffsets) {
    EXPECT_EQ(sizeof(host_instance_header), EXPECTED.header);
    EXPECT_EQ(offsetof(crestsync_object, header), 0u);
    EXPECT_EQ(offsetof(crestsync_object, resize), EXPECTED.resize);
    EXPECT_EQ(offsetof(crestsync_object, writechan), EXPECTED.writechan);
    EXPECT_EQ(offsetof(crestsync_object, readchan), EXPECTED.readchan);
    EXPECT_EQ(offsetof(crestsync_object, bang_outlet), EXPECTED.bang_outlet);
    EXPECT_EQ(sizeof(crestsync_object), EXPECTED.size);
    const crestsync_object *x = nullptr;
    EXPECT_EQ(sizeof(x->resize), 4u);
    EXPECT_EQ(sizeof(x->writechan), 4u);
    EXPECT_EQ(sizeof(x->readchan), 4u);
}

#if defined(CRESTSYNC_HOST_MAX64)
TEST(InstanceRecord, TheSixtyFourBitHostsRecordsAndWidths) {
    EXPECT_EQ(sizeof(host_atom), 16u);
    EXPECT_EQ(offsetof(host_atom, type), 0u);
    EXPECT_EQ(offsetof(host_atom, w), 8u);
    EXPECT_EQ(sizeof(((host_atom *)nullptr)->w.l), 8u);
    EXPECT_EQ(sizeof(((host_atom *)nullptr)->w.f), 8u);
    EXPECT_EQ(sizeof(host_symbol), 16u);
    EXPECT_EQ(offsetof(host_symbol, bound), 8u);
    EXPECT_EQ(sizeof(host_object), 32u);
    EXPECT_EQ(sizeof(host_long), 4u);
    EXPECT_EQ(sizeof(host_err), 8u);
    EXPECT_EQ(sizeof(host_defer_count), 2u);
    EXPECT_EQ(sizeof(host_type_code), 2u);
    EXPECT_EQ(sizeof(host_args_count), 2u);
}
#endif

} // namespace
