/*
 * Checks that the generic model's factory returns a model with one reference and four properties,
 * USERNOTES first and OUTPUTSIGNAL last.
 */
#include <gtest/gtest.h>

#include "generic/generic_model.h"
#include "host/qz_host.h"

TEST(GenericModel, FactoryRegistersItsFourPropertiesInOrder) {
    QZ_GENERICMODEL* m = GENERICMODELFactory();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->RefCount(), 1);
    // ASSERT stops the test here, so Property(3) is never read when fewer than four properties
    // exist.
    ASSERT_EQ(m->PropertyCount(), 4);
    EXPECT_STREQ(m->Property(0)->Name(), "USERNOTES");
    EXPECT_STREQ(m->Property(3)->Name(), "OUTPUTSIGNAL");
    m->Release();
}
