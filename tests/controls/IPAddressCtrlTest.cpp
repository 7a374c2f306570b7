// The address field as the user types into it and as pages read and fill it: octets move on
// after three digits or a dot, values above 255 stand as 255, the blank state reads as an empty
// text, and the field tells each octet the user changed and when the focus leaves it.

#include "IPAddressCtrl.h"

#include "AddressFieldText.h"
#include "PageHarness.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int B = IAddressField::kBlank;

class IPAddressCtrlTest : public ::testing::Test {
protected:
    IPAddressCtrlTest()
    {
        m_address = new CIPAddressCtrl(m_harness.Window());
        m_address->setGeometry(10, 10, 160, 22);
        m_address->show();
        m_harness.Settle();
    }

    QString Text() const
    {
        QString text;
        GetIPAddressCtrlText(*m_address, text);
        return text;
    }

    CPageHarness m_harness;
    CIPAddressCtrl* m_address = nullptr;
};

TEST_F(IPAddressCtrlTest, StartsBlankAndReadsAsEmptyText)
{
    EXPECT_TRUE(m_address->IsBlank());
    EXPECT_EQ(m_address->Fields(), (IAddressField::Octets{B, B, B, B}));
    EXPECT_EQ(Text(), QString());
}

TEST_F(IPAddressCtrlTest, FilledAndClearedThroughTheTextHelpers)
{
    SetIPAddressCtrlText(*m_address, QStringLiteral("192.168.1.254"));
    EXPECT_EQ(m_address->FieldEdit(0)->text(), "192");
    EXPECT_EQ(m_address->FieldEdit(3)->text(), "254");
    EXPECT_EQ(Text(), "192.168.1.254");
    EXPECT_EQ(m_address->FilledFieldCount(), 4);
    SetIPAddressCtrlText(*m_address, QStringLiteral("10"));
    EXPECT_TRUE(m_address->IsBlank());
    m_address->SetFields({7, B, 300, 0});
    EXPECT_EQ(m_address->Fields(), (IAddressField::Octets{7, B, 255, 0}));
    EXPECT_EQ(Text(), "7.0.255.0");
    m_address->ClearAddress();
    EXPECT_EQ(Text(), QString());
}

TEST_F(IPAddressCtrlTest, TypingMovesOnAfterThreeDigitsOrADot)
{
    QSignalSpy changed(m_address, &CIPAddressCtrl::FieldChanged);
    m_harness.Focus(m_address);
    EXPECT_TRUE(m_address->FieldEdit(0)->hasFocus());
    m_harness.Type(QStringLiteral("1921.16.7"));
    EXPECT_EQ(m_address->Fields(), (IAddressField::Octets{192, 1, 16, 7}));
    EXPECT_TRUE(m_address->FieldEdit(3)->hasFocus());
    EXPECT_EQ(changed.count(), 9 - 2) << "one per digit typed";
    // Letters do not go in, and a value above 255 stands as 255.
    m_harness.Retype(m_address->FieldEdit(3), QStringLiteral("x999"));
    EXPECT_EQ(m_address->FieldEdit(3)->text(), "255");
}

TEST_F(IPAddressCtrlTest, BackspaceAtAnOctetStartGoesBack)
{
    SetIPAddressCtrlText(*m_address, QStringLiteral("10.0.0.1"));
    m_harness.Focus(m_address->FieldEdit(2));
    m_address->FieldEdit(2)->home(false);
    QTest::keyClick(m_address->FieldEdit(2), Qt::Key_Backspace);
    m_harness.Settle();
    EXPECT_TRUE(m_address->FieldEdit(1)->hasFocus());
    EXPECT_EQ(Text(), "10.0.0.1") << "the move itself deletes nothing";
}

TEST_F(IPAddressCtrlTest, SettingTheAddressIsNoUserChange)
{
    QSignalSpy changed(m_address, &CIPAddressCtrl::FieldChanged);
    SetIPAddressCtrlText(*m_address, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(IPAddressCtrlTest, FocusLostOnlyWhenTheWholeFieldIsLeft)
{
    QSignalSpy lost(m_address, &CIPAddressCtrl::FocusLost);
    m_harness.Focus(m_address->FieldEdit(0));
    m_harness.Focus(m_address->FieldEdit(2));
    m_harness.Type(QStringLiteral("5"));
    EXPECT_EQ(lost.count(), 0);
    // Another window taking the activation is no leave.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::setActiveWindow(&other);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other, 2000));
    other.close();
    EXPECT_TRUE(m_harness.Activate());
    EXPECT_EQ(lost.count(), 0);
    m_harness.Leave();
    EXPECT_EQ(lost.count(), 1);
}

} // namespace
