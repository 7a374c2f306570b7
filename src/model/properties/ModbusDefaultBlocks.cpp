/*
 * Prints a fixed address table for a module model, driven by the data in kBlocks.
 * WriteModbusDefaultBlock finds the block whose model name matches, writes the headings, then has
 * RowText make one line for each n of each series in table order. Adding a model takes only a new
 * entry in kBlocks.
 */
#include "ModbusDefaultBlocks.h"

#include "DeviceTextWriter.h"

#include <initializer_list>

namespace {

// count rows: name (with "%02d" for n), tabs after it, reference base + n * step, address
// base + n * step. A series with newGroup set opens a new group (an empty line before it).
struct Series {
    // Used as a printf format with n as its one argument, so a percent sign in a name must belong
    // to a conversion for an int. Names without a conversion ignore n and have a count of 1.
    const char* name;
    int count;
    int tabs;
    bool output;
    int reference;
    int address;
    // Moves reference and address together, so their distance stays the same through a series. In
    // K3140 the float series has step 2, so its row for n = 1 shows reference 30011 and address
    // 10. Single-row series use 0.
    int step;
    bool newGroup;
};

struct Block {
    const char* model;
    bool narrowHeader; // K3140: shorter rule under the title and one more tab after CHANNEL
    std::initializer_list<Series> series;
};

// The rows behind each initializer_list live as long as this array. Copying a Block copies only a
// view of its rows, not the rows themselves.
const Block kBlocks[] = {
    {"K3110", false, {{"DI%02d", 16, 2, false, 10001, 0, 1, false}, {"DI00-DI15 Value", 1, 1, false, 30049, 48, 0, false}}},
    {"K3111", false, {{"DO%02d", 16, 2, true, 1, 0, 1, false}, {"DO00-D15", 1, 1, true, 40033, 32, 0, false}}},
    {"K3112", false, {{"DI%02d", 16, 2, false, 10001, 0, 1, false}, {"DI00-DI15 Value", 1, 1, false, 30049, 48, 0, false}}},
    // The DO group ends, as on the other models with outputs, with the register of all its bits.
    {"K3113",
     false,
     {{"DI%02d", 12, 2, false, 10001, 0, 1, false},
      {"DI00-DI15 Value", 1, 1, false, 30049, 48, 0, false},
      {"DO%02d", 8, 2, true, 1, 0, 1, true},
      {"DO00-DO07", 1, 1, true, 40033, 32, 0, false}}},
    {"K3114",
     false,
     {{"DI%02d", 6, 2, false, 10001, 0, 1, false},
      {"DI00-DI05", 1, 1, false, 30049, 48, 0, false},
      {"DO%02d", 6, 2, true, 1, 0, 1, true},
      {"DO00-DO5", 1, 1, true, 40033, 32, 0, false}}},
    {"K3140",
     true,
     {{"AI%02d(RAW Data)", 8, 2, false, 30001, 0, 1, false}, {"AI%02d(Float Value)", 8, 1, false, 30009, 8, 2, false}}},
    {"K3141",
     false,
     {{"AO%02d (Float)", 4, 1, true, 30001, 0, 2, false}, {"AO%02d (RAW Data)", 4, 1, true, 41025, 1024, 1, false}}},
    {"K3142",
     false,
     {{"DI%02d", 8, 2, false, 10001, 0, 1, false},
      {"DI00-DI07 Value", 1, 1, false, 30049, 48, 0, false},
      {"DO%02d", 4, 2, true, 1, 0, 1, true},
      {"DO00-DO03", 1, 1, true, 40033, 32, 0, false},
      {"AI%02d(RAW Data)", 4, 1, false, 30513, 512, 1, true},
      {"AI%02d(Float)", 4, 1, false, 30521, 520, 2, false}}},
    {"K3160", false, {{"RTD%02d", 6, 2, false, 33073, 3072, 1, false}}},
    {"K3162", false, {{"TC%02d", 8, 2, false, 32049, 2048, 2, false}}},
};

QString RowText(const Series& series, int n)
{
    const QString name = QString::asprintf(series.name, n);
    const int reference = series.reference + n * series.step;
    const int address = series.address + n * series.step;
    // The address is passed twice, for its decimal and hexadecimal forms. The first "AO%02d (RAW
    // Data)" row of K3141 ends in 41025 and "1024, 0x0400"; the first coil reference, 1, is padded
    // to 00001.
    return name + QString(series.tabs, u'\t') + QLatin1String(series.output ? "Output" : "Input") +
           QString::asprintf("\t\t%05d\t\t\t%04d, 0x%04X", reference, address, address);
}

} // namespace

bool WriteModbusDefaultBlock(const QString& modelName, CDeviceTextWriter& file)
{
    for (const Block& block : kBlocks) {
        // The whole name must match, including case. Nothing is written before a match, so an
        // unknown model leaves the file as it was.
        if (modelName != QLatin1String(block.model))
            continue;
        file.WriteLine(QStringLiteral("[3. Modbus address table]"));
        file.WriteLine(QString(25, u'-'));
        file.WriteLine(QStringLiteral("DEFAULT Modbus "));
        file.WriteLine(QString(block.narrowHeader ? 18 : 25, u'-'));
        file.WriteLine(QStringLiteral("CHANNEL") + QString(block.narrowHeader ? 3 : 2, u'\t') +
                       QStringLiteral("I/O TYPE\tMODBUS REFERENCE\tMODBUS ADDRESS (Dec, Hex)"));
        for (const Series& series : block.series) {
            // The empty line comes before the series, so the value row that follows the bits of a
            // group stays attached to them.
            if (series.newGroup)
                file.WriteLine(QString());
            for (int n = 0; n < series.count; ++n)
                file.WriteLine(RowText(series, n));
        }
        // Ends the table with an empty line, which parts it from whatever the caller writes next.
        file.WriteLine(QString());
        return true;
    }
    return false;
}
