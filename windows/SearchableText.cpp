#include "SearchableText.h"

#include "Anchors.h"
#include "AutoScrollBox.h"
#include "ErrorBox.h"
#include "PageHistory.h"
#include "PageView.h"
#include "TextLanguages.h"
#include "TextTexts.h"
#include "WindowTexts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QSettings>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QThread>
#include <QUndoStack>

#include <algorithm>

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("Folivane"), QStringLiteral("Folivane"));
}

const QString kTextKey = QStringLiteral("TextLanguages"); // empty: no text

// The languages offered: each installed one alone, the user's own with English, and
// every pair and the three of English, German and French where they are installed.
QStringList Offered(const QString& remembered)
{
    const QStringList installed = InstalledLanguages();
    const QString own = DefaultLanguage();
    QStringList offered{own};
    for (const QString& language : installed)
        offered.append(language);
    if (own != QLatin1String("eng") && installed.contains(QLatin1String("eng")))
        offered.append(own + QStringLiteral("+eng"));
    const QStringList common{QStringLiteral("eng"), QStringLiteral("deu"), QStringLiteral("fra")};
    for (qsizetype i = 0; i < common.size(); ++i) {
        for (qsizetype j = i + 1; j < common.size(); ++j) {
            if (installed.contains(common[i]) && installed.contains(common[j]))
                offered.append(common[i] + QLatin1Char('+') + common[j]);
        }
    }
    if (std::all_of(common.begin(), common.end(), [&](const QString& c) { return installed.contains(c); }))
        offered.append(common.join(QLatin1Char('+')));
    if (!remembered.isEmpty())
        offered.append(remembered);
    offered.removeDuplicates();
    return offered;
}

const char kMarkName[] = "LabelTextMark";

TextPage KeyOf(const PageEntry& entry)
{
    return {entry.FilePath, entry.quarterTurns, entry.pageInFile};
}

void Mark(const PageEntry& entry, bool in)
{
    if (!entry.PanelTile)
        return;
    auto* mark = entry.PanelTile->findChild<QLabel*>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
    if (!in) {
        if (mark)
            mark->hide();
        return;
    }
    if (!mark) {
        mark = new QLabel(TextMarkText(), entry.PanelTile);
        mark->setObjectName(QLatin1String(kMarkName));
        mark->setToolTip(TextInToolTipText());
        mark->setStyleSheet(QStringLiteral("QLabel { background: #2e7d32; color: white; border-radius: 3px;"
                                           " padding: 0px 3px; font-size: 8pt; }"));
        mark->adjustSize();
        // In the tile's top right corner, clear of its number.
        mark->move(entry.PanelTile->width() - mark->width() - 4, 4);
    }
    mark->show();
    mark->raise();
}

std::chrono::milliseconds& TimeLimit()
{
    static std::chrono::milliseconds limit = TextRecognition::kLimit;
    return limit;
}

// Whether the page's text was read: a page it timed out on or failed has no mark (the
// save tells of it), nor has a PDF's page, which keeps its own text.
bool IsRead(TextRecognition& recognition, const TextPage& page)
{
    return recognition.ResultOf(page) == PageTexts::Result::Read;
}

// Closed, the choice says only "No text" or "Searchable", for the room beside "Page
// size"; its list and tool tip name the languages.
class TextChoice : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = currentIndex() > 0 ? SearchableShortText() : NoTextChoiceText();
        // A little smaller where the words need it, rather than cut.
        const int room =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
        QFont fitted = font();
        while (QFontMetrics(fitted).horizontalAdvance(option.currentText) > room && fitted.pointSizeF() > 7)
            fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
        painter.setFont(fitted);
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }
};

} // namespace

SearchableText::SearchableText(QWidget* window, const PageList& pages, const PageView& view, int x, int y,
                               int width)
    : QObject(window), window_(window), pages_(pages)
{
    choice_ = new TextChoice(window);
    choice_->setObjectName(QStringLiteral("ComboText"));
    choice_->setToolTip(TextChoiceToolTipText());
    const QString remembered = Settings().value(kTextKey).toString();
    choice_->addItem(NoTextChoiceText(), QString());
    for (const QString& languages : Offered(remembered))
        choice_->addItem(SearchableChoiceText(languages), languages);
    choice_->setCurrentIndex(std::max(0, choice_->findData(remembered)));
    const auto tip = [this] {
        choice_->setToolTip(TextChoiceToolTipText() + QStringLiteral("\n") + choice_->currentText());
    };
    tip();
    connect(choice_, &QComboBox::currentIndexChanged, this, tip);
    choice_->setGeometry(x, y, width, 25);
    choice_->view()->setMinimumWidth(choice_->view()->sizeHintForColumn(0) + 24);
    platform::SetAnchors(choice_, platform::Anchor::Left | platform::Anchor::Bottom);
    // Every change of the list goes through the history; a drop's tiles come one by one
    // before the drop is one step of it.
    if (view.history)
        connect(&view.history->Stack(), &QUndoStack::indexChanged, this, [this] {
            if (recognition_)
                Look();
        });
    view.scrollBoxTiles->Content()->installEventFilter(this);
    connect(this, &SearchableText::TextIn, this, &SearchableText::MarkRead, Qt::QueuedConnection);
    connect(choice_, &QComboBox::currentIndexChanged, this, [this] {
        Settings().setValue(kTextKey, choice_->currentData().toString());
        Chosen();
    });
    Chosen();
}

SearchableText::~SearchableText() = default;

void SearchableText::SetTimeLimit(std::chrono::milliseconds limit)
{
    TimeLimit() = limit;
}

void SearchableText::Chosen()
{
    QStringList languages = LanguagesNamed(choice_->currentData().toString());
    recognition_.reset();
    if (!languages.isEmpty()) {
        const QStringList missing = MissingLanguages(languages);
        if (!missing.isEmpty()) {
            ShowError(MissingLanguagePacksText(missing));
            for (const QString& language : missing)
                languages.removeAll(language);
        }
    }
    if (languages.isEmpty()) {
        Look();
        return;
    }
    // Each mark comes in as its page is done, on the window's thread (TextIn is queued).
    const auto done = [this](const TextPage& page) { emit TextIn(page); };
    recognition_ = std::make_unique<TextRecognition>(languages, RecogniserCount(QThread::idealThreadCount()),
                                                     done, true, TimeLimit());
    Look();
}

bool SearchableText::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded && recognition_)
        LookSoon();
    return QObject::eventFilter(watched, event);
}

void SearchableText::LookSoon()
{
    if (lookPending_)
        return;
    lookPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            lookPending_ = false;
            if (recognition_)
                Look();
        },
        Qt::QueuedConnection);
}

void SearchableText::MarkRead(const TextPage& page)
{
    // A page read by the recognition of a language since left, or turned since, has no tile.
    if (!recognition_ || !IsRead(*recognition_, page))
        return;
    for (int slot = 0; slot < pages_.PageCount(); ++slot) {
        const PageEntry& entry = pages_[slot];
        if (KeyOf(entry) == page)
            Mark(entry, true);
    }
}

void SearchableText::Look()
{
    if (recognition_) {
        QList<TextPage> shown;
        for (int slot = 0; slot < pages_.PageCount(); ++slot)
            shown.append(KeyOf(pages_[slot]));
        recognition_->KeepOnly(shown);
    }
    for (int slot = 0; slot < pages_.PageCount(); ++slot) {
        const PageEntry& entry = pages_[slot];
        if (recognition_)
            recognition_->Want(KeyOf(entry));
        Mark(entry, recognition_ && IsRead(*recognition_, KeyOf(entry)));
    }
}
