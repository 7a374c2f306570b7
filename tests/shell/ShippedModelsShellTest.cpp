// The model files shipped beside the program, taken through the program's own windows: a
// configuration of every main unit (and every module in a unit that takes them) added with the
// Configuration menu, saved into a project, closed, reopened with Open, and saved again to the
// same member bytes; then copied with Duplicate... and with Ctrl+D. Also the version rules the
// shipped versions meet, and the counter layout each shipped main unit gets from its version.

#include "ConfigShellTest.h"

#include "ConfigFileVersion.h"
#include "DuplicateDlg.h"

#include "ConfigVersion.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "ProjectArchive.h"
#include "ZipTool.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

namespace {

constexpr int kSaveQuestionId = 596;
constexpr int kNewNameId = 5122;

class ShippedModelsShellTest : public ConfigShellTest {
protected:
    ShippedModelsShellTest()
    {
        // The program's own folder, where the build put the shipped model files.
        SetProgramFolder(QString());
        LoadModelProfiles();
    }
    void SetUp() override
    {
        ASSERT_GT(GetModelProfileCount(), 0);
        for (int i = 0; i < GetModelProfileCount(); ++i) {
            const ModelProfile* profile = GetModelProfile(i);
            if (profile->BrainModel)
                m_mainUnits.append(profile->Name);
            else if (profile->ExpansionModel)
                m_modules.append(profile->Name);
        }
    }
    void Run(int command)
    {
        m_frame.UpdateCommandStates();
        ASSERT_TRUE(m_frame.Action(command)->isEnabled()) << command;
        m_frame.Action(command)->trigger();
    }
    // Every configuration member of the work folder, by its path there.
    std::map<QString, QByteArray> Members() const
    {
        std::map<QString, QByteArray> members;
        const QString work = GetTempFolderPath();
        QDirIterator it(work + QStringLiteral("/Group0"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            members[QDir(work).relativeFilePath(path)] = CTestFolders::ReadFile(path);
        }
        return members;
    }
    // Adds a configuration of every shipped main unit through the Configuration menu, and every
    // shipped module to the first unit with room for them all.
    void AddEveryShippedModel()
    {
        for (const QString& key : m_mainUnits) {
            Select(Panel()->ConfigRoot());
            m_dialogs.modelChoice = key;
            const int before = Group()->GetCount();
            Run(CMainFrame::kCmdAddConfig);
            ASSERT_EQ(Group()->GetCount(), before + 1) << key.toStdString();
            ASSERT_EQ(Group()->GetAt(before)->GetSlot(0)->GetModelString(), key);
        }
        CDeviceConfig* host = nullptr;
        for (int i = 0; i < Group()->GetCount() && !host; ++i) {
            if (Group()->GetAt(i)->GetSupportExpansionCount() >= m_modules.size())
                host = Group()->GetAt(i);
        }
        ASSERT_NE(host, nullptr) << "no shipped main unit takes every shipped module";
        for (const QString& module : m_modules) {
            Select(ItemOf(host));
            m_dialogs.modelChoice = module;
            Run(CMainFrame::kCmdAddConfig);
        }
        ASSERT_EQ(host->GetSlotCount(), m_modules.size() + 1);
    }

    QStringList m_mainUnits;
    QStringList m_modules;
};

TEST_F(ShippedModelsShellTest, EveryModelFileIsAProfile)
{
    const QStringList files = QDir(ModelFolderPath()).entryList({QStringLiteral("*.ini")}, QDir::Files);
    EXPECT_EQ(files.size(), GetModelProfileCount());
    EXPECT_EQ(m_mainUnits.size() + m_modules.size(), GetModelProfileCount());
    EXPECT_FALSE(m_modules.isEmpty());
}

TEST_F(ShippedModelsShellTest, EveryModelSurvivesSaveCloseAndReopenAndIsCopiedBothWays)
{
    if (!QFileInfo(GetZipToolPath()).isExecutable())
        GTEST_SKIP() << "the zip tool " << GetZipToolPath().toStdString() << " is not installed";
    AddEveryShippedModel();
    const int count = Group()->GetCount();
    ASSERT_EQ(count, m_mainUnits.size());
    const QStringList tree = ConfigTreeTexts();
    // Each new configuration is told the unique name it got, and nothing else is said.
    for (const PromptRequest& request : m_prompter.Requests())
        EXPECT_EQ(request.stringId, kNewNameId) << request.text.toStdString();

    // Save, with the name asked for: the project has no file yet.
    SetProjectPath(QString());
    const QString project = m_folders.Path(QStringLiteral("shipped.prj"));
    m_files.answers = {project};
    Run(CMainFrame::kCmdSave);
    ASSERT_TRUE(QFileInfo(project).isFile());
    const std::map<QString, QByteArray> saved = Members();
    ASSERT_EQ(saved.size(), size_t(count));

    // Close it with New, then reopen it with Open; neither saves again.
    m_prompter.QueueAnswer(PromptAnswer::No);
    Run(CMainFrame::kCmdNew);
    ASSERT_EQ(Group()->GetCount(), 0);
    m_prompter.Clear();
    m_prompter.QueueAnswer(PromptAnswer::No);
    m_files.answers = {project};
    Run(CMainFrame::kCmdOpen);
    for (const PromptRequest& request : m_prompter.Requests())
        EXPECT_EQ(request.stringId, kSaveQuestionId) << request.text.toStdString();
    ASSERT_EQ(Group()->GetCount(), count);
    EXPECT_EQ(ConfigTreeTexts(), tree);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(Group()->GetAt(i)->GetSlot(0)->GetModelString(), m_mainUnits[i]);

    // The reopened project writes every member as it was read.
    SetProjectPath(m_folders.Path(QStringLiteral("again.prj")));
    ASSERT_EQ(m_frame.SaveProject(), 0);
    const std::map<QString, QByteArray> again = Members();
    ASSERT_EQ(again.size(), saved.size());
    for (const auto& [member, bytes] : saved)
        EXPECT_TRUE(again.at(member) == bytes) << member.toStdString();

    // Each configuration is copied by Duplicate... and by Ctrl+D.
    m_prompter.Clear();
    m_dialogs.onDuplicate = [](CDeviceForm* form) {
        CDuplicateDlg dialog(form);
        dialog.accept();
        return true;
    };
    for (int i = 0; i < count; ++i) {
        CDeviceConfig* source = Group()->GetAt(i);
        SCOPED_TRACE(source->GetSlot(0)->GetModelString().toStdString());
        const int before = Group()->GetCount();
        Select(ItemOf(source));
        Run(CMainFrame::kCmdDuplicate);
        Select(ItemOf(source));
        EXPECT_TRUE(DispatchCtrlKey(Qt::Key_D, Qt::ControlModifier, m_frame));
        ASSERT_EQ(Group()->GetCount(), before + 2);
        for (int copy : {before, before + 1}) {
            const CDeviceConfig* made = Group()->GetAt(copy);
            EXPECT_EQ(made->GetSlot(0)->GetModelString(), source->GetSlot(0)->GetModelString());
            EXPECT_EQ(made->GetSlotCount(), source->GetSlotCount());
        }
    }
    for (const int id : {703, 704, 1492})
        EXPECT_EQ(PromptsWithId(id), 0) << id;
}

// The reader's own version rules accept what every shipped model writes, and what a file saved
// while the model files carried two-part versions holds.
TEST_F(ShippedModelsShellTest, EveryShippedVersionIsThreePartsAndReadable)
{
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        SCOPED_TRACE(profile->Name.toStdString());
        const QString version = IniReadString(QStringLiteral("General"), QStringLiteral("ConfigVersion"), QString(),
                                              profile->IniPath, 260);
        EXPECT_EQ(version.split(u'.').size(), 3) << version.toStdString();
        const ConfigFileVersionCheck own = CheckConfigFileVersion(profile->Name, version, version);
        EXPECT_TRUE(own.readable);
        EXPECT_FALSE(own.newer);
        const QString twoParts = version.section(u'.', 0, 1);
        EXPECT_TRUE(CheckConfigFileVersion(profile->Name, twoParts, version).readable) << twoParts.toStdString();
    }
}

// The counter layout a page takes for a configuration, by the rule of the I/O pages: the Z3100
// page for a Z3100 main unit, else the older page for a version below 2.0.5, else the newer one,
// which alone stores the power-on count ("CntPowerOnValue") in the configuration XML.
TEST_F(ShippedModelsShellTest, EachMainUnitGetsTheCounterLayoutOfItsVersion)
{
    struct Row {
        const char* model;
        const char* page;
        bool powerOnStored;
    };
    const Row rows[] = {
        {"K3100-D16", "CCounterSettingPage", false},   {"K3100-R8A4", "CCounterSettingPage", false},
        {"N3300-A8", "CCounterSettingPage", false},    {"N7600-C8A2", "CCounterSettingPage_N7600_201", true},
        {"N7600-E16", "CCounterSettingPage_N7600_201", true}, {"N7600-L8D", "CCounterSettingPage_N7600_201", true},
        {"N7600-W8D", "CCounterSettingPage_N7600_201", true}, {"Q8810", "CCounterSettingPage_N7600_201", true},
        {"R3100-DIO16", "CCounterSettingPage", false}, {"Z3100-R6", "CCounterSettingPage_Z3100", false},
    };
    ASSERT_EQ(std::size(rows), size_t(m_mainUnits.size()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model);
        CDeviceConfig* config = Group()->AddDeviceConfig(QString::fromLatin1(row.model));
        CDeviceConfigSlot* head = config->GetSlot(0);
        ASSERT_NE(head, nullptr);
        const bool older = CompareConfigVersion(config, QStringLiteral("2.0.5")) == -1;
        const char* page = head->IsZ3100Model() ? "CCounterSettingPage_Z3100"
                           : older              ? "CCounterSettingPage"
                                                : "CCounterSettingPage_N7600_201";
        EXPECT_STREQ(page, row.page);
        EXPECT_EQ(!older, row.powerOnStored);

        // A unit with a digital input writes its counter's power-on count only in the newer layout.
        auto* io = dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO));
        CIOChannelSetting* input = nullptr;
        for (uint32_t c = 0; io && c < io->GetChannelCount() && !input; ++c) {
            CIOChannelSetting* channel = io->GetChannel(c);
            if (channel->GetKind() == kIoKindDI || channel->GetKind() == kIoKindDIO)
                input = channel;
        }
        if (!input || head->IsK3100Model())
            continue;
        input->SetType(kIoTypeCounter);
        EXPECT_EQ(config->MakeXML().contains("CntPowerOnValue"), row.powerOnStored);
    }
}

} // namespace
