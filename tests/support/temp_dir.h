#pragma once

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace talvorin::test {

/// A fresh folder per test, removed afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

} // namespace talvorin::test
