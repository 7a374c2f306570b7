// The maximal configuration (every kind at its model limits, two expansion modules) saves to the
// committed reference byte for byte, and the reference loads and saves again unchanged: a change
// to a writer, a reader or the XML layer that moves one saved byte fails here.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "MaximalConfiguration.h"
#include "ModelTestSupport.h"
#include "XMLParser.h"

#include <QFile>

#include <algorithm>
#include <ctime>
#include <string>

namespace {

QByteArray Reference()
{
    QFile file(QStringLiteral(PLEXARO_MAXIMAL_REFERENCE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A new configuration draws a random GUID; the document takes the reference's in its place.
QByteArray WithGuidOf(QByteArray document, const QByteArray& reference)
{
    static const QByteArray kGuid = QByteArrayLiteral("GUID=\"");
    constexpr int kGuidText = 36;
    const qsizetype at = document.indexOf(kGuid);
    const qsizetype from = reference.indexOf(kGuid);
    if (at >= 0 && from >= 0)
        document.replace(at + kGuid.size(), kGuidText, reference.mid(from + kGuid.size(), kGuidText));
    return document;
}

// Empty when equal, else where the bytes first part and what stands there on either side.
std::string FirstDifference(const QByteArray& saved, const QByteArray& reference)
{
    const qsizetype common = std::min(saved.size(), reference.size());
    qsizetype at = 0;
    while (at < common && saved[at] == reference[at])
        ++at;
    if (at == common && saved.size() == reference.size())
        return {};
    const qsizetype from = std::max<qsizetype>(0, at - 40);
    return "sizes " + std::to_string(saved.size()) + " and " + std::to_string(reference.size()) + ", first difference at "
        + std::to_string(at) + ":\n  saved:     " + saved.mid(from, 120).toStdString() + "\n  reference: "
        + reference.mid(from, 120).toStdString();
}

// The saved dates come from the clock in local time: both are pinned, so the reference holds
// 2026-01-01 00:00:00 wherever it runs.
class MaximalConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_oldZone = qgetenv("TZ");
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "UTC");
        tzset();
        ASSERT_TRUE(WriteMaximalModels(m_folders.ProgramFolder()));
    }
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_oldZone);
        else
            qunsetenv("TZ");
        tzset();
    }

    CTestFolders m_folders;
    CFakeClock m_clock;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    QByteArray m_oldZone;
    bool m_hadZone = false;
};

TEST_F(MaximalConfigurationTest, SavesTheReferenceBytes)
{
    const QByteArray reference = Reference();
    ASSERT_GT(reference.size(), 100000);
    CDeviceConfig* config = AddMaximalConfiguration(m_group);
    EXPECT_EQ(FirstDifference(WithGuidOf(config->MakeXML(), reference), reference), "");
}

TEST_F(MaximalConfigurationTest, TheReferenceLoadsAndSavesAgainUnchanged)
{
    const QByteArray reference = Reference();
    ASSERT_FALSE(reference.isEmpty());
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(reference, &root), 0);
    CDeviceConfig* config = m_group.AddDeviceConfig(MaximalMainModelKey());
    EXPECT_EQ(config->LoadXML(root, 0, 1), 0);
    EXPECT_EQ(config->LoadServiceConfiguration(root), 0);
    CXMLParser_Release(parser);
    EXPECT_EQ(FirstDifference(config->MakeXML(), reference), "");
}

} // namespace
