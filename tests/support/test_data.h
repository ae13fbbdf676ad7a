#pragma once
// Where the tests find what lies outside their executable, worked out at
// run time rather than compiled in, so that test objects do not depend on
// the folder the project was checked out in.

#include <QByteArray>
#include <QString>

// A fixture under tests/data: the folder OSTRELLE_TEST_DATA names when set,
// else the `test-data` link the build puts beside the test executables.
QString TestDataPath(const QString& aRelative);

// A file beside the running test executable (the build links the program
// there for the tests that start it).
QString BesideTestExecutable(const QString& aName);

// A file of the data folder the designer ships (the repository's data/),
// through the `shipped-data` link the build puts beside the test executables.
QString ShippedDataPath(const QString& aRelative);

// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString& aPath);
