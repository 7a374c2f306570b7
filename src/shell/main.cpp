#include "StringTable.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    LoadStringTable(DefaultStringTablePath());
    std::printf("Plexaro: %d texts loaded.\n", StringTableSize());
    return 0;
}
