// The themed toggle buttons: the grey icon, mouse and keyboard toggling, the default button,
// classic drawing and style changes.

#include "XButtonXP.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises CXButtonXP from its icon conversion up to its behaviour in a dialog. The grey
// conversion is checked on bare images; the other button tests send real or hand-made events to a
// shown button and read its toggle state, its clicked signal or its pixels. Whether drawing was
// themed is known only after a paint, so those tests grab the button before asking. The switch to
// classic drawing is shared by all buttons and has to be reset after a test that sets it.
struct GreyCase {
    const char* name;
    QRgb in;
    QRgb out;
};

class GreyCopyTest : public ::testing::TestWithParam<GreyCase>
{
};

TEST_P(GreyCopyTest, Pixel)
{
    QImage image(1, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, GetParam().in);
    const QImage grey = CXButtonXP::GreyCopy(image);
    EXPECT_EQ(grey.pixel(0, 0), GetParam().out);
}

// Grey is the sum of the three channels divided by 3 and rounded down, with alpha kept: (30 + 60 +
// 90) / 3 is 60, and 764 / 3 gives 254. Pure white is the exception, as its average of 255 is
// expected to come out as 254. A fully transparent pixel is still converted if it has colour.
INSTANTIATE_TEST_SUITE_P(
    Pixels, GreyCopyTest,
    ::testing::Values(GreyCase{"Red", qRgba(255, 0, 0, 255), qRgba(85, 85, 85, 255)},
                      GreyCase{"AlphaKept", qRgba(30, 60, 90, 128), qRgba(60, 60, 60, 128)},
                      GreyCase{"WhiteIs254", qRgba(255, 255, 255, 255), qRgba(254, 254, 254, 255)},
                      GreyCase{"NearWhite", qRgba(254, 255, 255, 255), qRgba(254, 254, 254, 255)},
                      GreyCase{"TransparentBlackLeftAlone", qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 0)},
                      GreyCase{"TransparentColourGreyed", qRgba(255, 0, 0, 0), qRgba(85, 85, 85, 0)},
                      GreyCase{"OpaqueBlack", qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 255)}),
    [](const ::testing::TestParamInfo<GreyCase>& info) { return std::string(info.param.name); });

TEST(GreyCopyTest, KeepsTheSize)
{
    QImage image(5, 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::blue);
    const QImage grey = CXButtonXP::GreyCopy(image);
    EXPECT_EQ(grey.size(), QSize(5, 3));
    // The far corner shows that the conversion reaches the last row and column; blue alone gives
    // 255 / 3 = 85.
    EXPECT_EQ(grey.pixel(4, 2), qRgba(85, 85, 85, 255));
}

QIcon SolidIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

class XButtonXPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        button.setText(QStringLiteral("Device Library"));
        button.resize(160, 40);
        button.SetToggle(true);
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    }
    // The setting is static, so without this reset one test's classic drawing would carry over
    // into the next.
    void TearDown() override { CXThemeHelper::SetForceClassic(false); }

    // Builds the event by hand so that it can carry the auto-repeat flag, and delivers it before
    // returning, so the state can be read at once.
    void SendKey(QEvent::Type type, int key, bool autoRepeat)
    {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(&button, &event);
    }

    CXButtonXP button;
};

TEST_F(XButtonXPTest, PressedDraggedOffAndReleasedKeepsItsState)
{
    const QPoint inside = button.rect().center();
    const QPoint outside(-30, -30);
    QTest::mousePress(&button, Qt::LeftButton, {}, inside);
    QTest::mouseMove(&button, outside);
    // A release outside the button cancels the press, so no toggle takes place.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
    EXPECT_FALSE(button.GetToggleState());

    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(button.GetToggleState());
    QTest::mouseClick(&button, Qt::LeftButton, {}, inside);
    EXPECT_FALSE(button.GetToggleState());
}

TEST_F(XButtonXPTest, SpaceOrEnterFlipsOncePerPressAndHeldKeysDoNotRepeat)
{
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        const bool before = button.GetToggleState();
        SendKey(QEvent::KeyPress, key, false);
        for (int i = 0; i < 5; ++i) { // the key is held
            // A held key arrives as pairs of release and press marked as auto-repeat. Were they
            // taken for real ones, five pairs would add five more flips to the one expected.
            SendKey(QEvent::KeyRelease, key, true);
            SendKey(QEvent::KeyPress, key, true);
        }
        SendKey(QEvent::KeyRelease, key, false);
        EXPECT_NE(button.GetToggleState(), before) << key;
    }
    // One click for each of the three keys, however long each was held.
    EXPECT_EQ(clicks.count(), 3);
}

// As the window system delivers a double-click: press, release, double-click, release.
void DoubleClick(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at);
}

// For a toggle the second press of a double-click is ignored; otherwise it would flip straight
// back and seem to do nothing. A plain button has no state to protect, so there both presses count
// as clicks.
TEST_F(XButtonXPTest, DoubleClickFlipsAToggleOnceAndClicksAPlainButtonTwice)
{
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    DoubleClick(&button);
    EXPECT_TRUE(button.GetToggleState());
    EXPECT_EQ(clicks.count(), 1);

    // Leaving toggle mode also releases the button, which was pressed until here.
    button.SetToggle(false);
    EXPECT_FALSE(button.GetToggleState());
    clicks.clear();
    DoubleClick(&button);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(XButtonXPTest, SetToggleReleasesAndSetToggleStatePresses)
{
    button.SetToggleState(true);
    EXPECT_TRUE(button.GetToggleState());
    // Toggle mode is already on, yet setting it again still releases the button. Code that wants a
    // pressed button must therefore call SetToggleState after SetToggle.
    button.SetToggle(true);
    EXPECT_FALSE(button.GetToggleState());
}

TEST(XButtonXPDialogTest, ADefaultPushButtonStaysTheDialogsDefault)
{
    QDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    auto* ok = new CXButtonXP(&dialog);
    ok->setText(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(ok);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(ok->IsPushButton());
    EXPECT_TRUE(ok->IsDefaultButton());
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    edit->setFocus();
    // The line edit has the focus, so Return reaches the button only through the dialog, which
    // clicks its default button.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(ok->IsDefaultButton());
}

TEST_F(XButtonXPTest, DisabledClassicShowsTheGreyIconAndEmbossedText)
{
    CXThemeHelper::SetForceClassic(true);
    button.SetIcon(SolidIcon(QColor(255, 0, 0)), CXButtonXP::ICON_LEFT);
    QFont font = button.font();
    font.setPixelSize(22);
    font.setBold(true);
    button.setFont(font);
    QPalette palette = button.palette();
    // Pure green and pure blue make the light and dark layers of the embossed text easy to tell
    // apart. They are set in every group because a disabled button looks its colours up in another
    // group than an active one.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Light, QColor(0, 255, 0));
        palette.setColor(group, QPalette::Dark, QColor(0, 0, 255));
        palette.setColor(group, QPalette::Button, QColor(255, 255, 255));
    }
    button.setPalette(palette);
    button.setEnabled(false);
    const QImage shot = button.grab().toImage();
    // The flag tells about the last paint, which is the grab just above.
    EXPECT_FALSE(button.WasDrawnThemed());

    // The icon sits half its width in from the left, centred vertically.
    EXPECT_EQ(QColor(shot.pixel(8 + 8, button.height() / 2)), QColor(85, 85, 85));

    int light = 0, dark = 0;
    // Starts at column 26, just past the icon at 8 to 23, and stays a few pixels away from the
    // other edges, so that lines drawn around the button are not counted as text.
    const QRect text(8 + 16 + 2, 3, button.width() - 30, button.height() - 6);
    for (int y = text.top(); y < text.bottom(); ++y)
        for (int x = text.left(); x < text.right(); ++x) {
            const QColor c(shot.pixel(x, y));
            // Each comparison adds 0 or 1. The thresholds leave room for slightly blended pixels
            // while keeping out the white face and the grey icon.
            light += c.green() > 200 && c.red() < 60 && c.blue() < 60;
            dark += c.blue() > 200 && c.red() < 60 && c.green() < 60;
        }
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, 0);
}

TEST_F(XButtonXPTest, ThemedUnlessSwitchedOff)
{
    button.grab();
    EXPECT_TRUE(button.WasDrawnThemed());
    button.EnableTheming(false);
    button.grab();
    EXPECT_FALSE(button.WasDrawnThemed());
    // Theming is switched back on first, so only the forced classic mode can explain the result
    // below.
    button.EnableTheming(true);
    CXThemeHelper::SetForceClassic(true);
    button.grab();
    EXPECT_FALSE(button.WasDrawnThemed());
}

// Counts paint events and returns false, so that the button still receives them and really draws.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

TEST_F(XButtonXPTest, AStyleChangeRedrawsTheButton)
{
    // QWidget::setStyle does not take ownership. The style therefore lives here, and the button is
    // given back the default style before this pointer deletes it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    PaintCounter counter;
    button.installEventFilter(&counter);
    QCoreApplication::processEvents();
    // Paints still pending from showing the button were handled just above and must not count as a
    // reaction to the style.
    counter.paints = 0;
    button.setStyle(fusion.get());
    // The repaint comes through the event loop, so wait for it in steps of 10 ms, for half a
    // second at most.
    for (int i = 0; i < 50 && counter.paints == 0; ++i)
        QTest::qWait(10);
    EXPECT_GT(counter.paints, 0);
    EXPECT_TRUE(button.WasDrawnThemed());
    button.setStyle(nullptr);
    button.removeEventFilter(&counter);
}

TEST(CXThemeHelperTest, DrawingNeedsAHandle)
{
    CXThemeHelper& helper = ThemeHelper();
    EXPECT_TRUE(helper.IsAvailable());
    QImage image(20, 20, QImage::Format_ARGB32);
    QPainter painter(&image);
    // Without a handle each drawing call reports false, which lets a caller fall back to its own
    // drawing.
    EXPECT_FALSE(helper.DrawThemeBackground(nullptr, &painter, CXThemeHelper::BP_PUSHBUTTON, 1, image.rect(), nullptr));
    EXPECT_FALSE(helper.DrawThemeText(nullptr, &painter, CXThemeHelper::BP_PUSHBUTTON, 1, QStringLiteral("x"), 0,
                                      image.rect(), nullptr));
    EXPECT_FALSE(helper.DrawThemeParentBackground(nullptr, &painter, nullptr));
    EXPECT_EQ(helper.OpenThemeData(nullptr, QStringLiteral("Button")), nullptr);
    QWidget widget;
    EXPECT_NE(helper.OpenThemeData(&widget, QStringLiteral("Button")), nullptr);
    // This widget is a top-level window, so it has no parent whose background could be drawn.
    EXPECT_FALSE(helper.DrawThemeParentBackground(&widget, &painter, nullptr));
}

} // namespace
