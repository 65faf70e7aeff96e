/*
 * Shows an animated wizard in a small tool window with a speech balloon, and runs each request as
 * a queued action. Show, Hide, MoveTo, Play, Speak and the balloon setters only enqueue closures.
 * playNext runs them one at a time, and each closure calls its done callback when finished, which
 * schedules the next one from the event loop. The nested View does the drawing: a 40 ms timer
 * advances the animation, paints the SVG's elements or a built-in figure, and, without
 * translucency, recuts the window mask each frame. Speech uses a text-to-speech voice when one is
 * built in and available, otherwise a timer sized to the text.
 */
#include "src/shell/WizardCharacter.h"

#include "src/ui/Desktop.h"

#include <QBitmap>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#ifdef MAMMO_HAVE_SPEECH
#include <QTextToSpeech>
#endif

namespace shell {

namespace {

// Tick of the frame timer, 25 frames a second; an 800 ms animation takes 20 ticks.
const int kFrameMs = 40;

// Any name other than the two listed lasts 800 ms; "announce" runs 1600 ms, which is 40 ticks.
int animationLength(const QString& name) {
    return name == "announce" ? 1600 : name == "idle1_1" ? 1200 : 800;
}

// How long a text stays in the balloon when nothing is heard.
int readingTime(const QString& text) {
    // At 70 ms a character with a 1.5 s floor: 10 characters give 700, so 1500; 50 characters give
    // 3500.
    return std::max(1500, int(text.size()) * 70);
}

// Shared by the balloon's style sheet and the window mask, so the cut-out corners match the drawn
// ones.
const int kBalloonRadius = 8;

} // namespace

// The character's window: the wizard and the balloon above it.
class WizardCharacter::View final : public QWidget {
public:
    // The host as parent keeps this tool window above the host. The SVG is kept only if the file
    // exists and parses; otherwise m_svg stays null and the built-in figure is drawn.
    View(const QString& file, WizardCharacter& owner, QWidget* host)
        : QWidget(host, Qt::Tool | Qt::FramelessWindowHint)
        , m_owner(owner)
        , m_translucent(ui::desktopShowsTranslucency()) {
        setObjectName("merlin");
        // Without translucency the background would be opaque, so refreshShape masks the window
        // instead.
        setAttribute(Qt::WA_TranslucentBackground, m_translucent);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setToolTip("Double Click on the wizard.");
        if (QFileInfo::exists(file)) {
            m_svg = std::make_unique<QSvgRenderer>(file);
            if (!m_svg->isValid())
                m_svg.reset();
        }
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_balloon = new QLabel(this);
        m_balloon->setObjectName("balloon");
        m_balloon->setWordWrap(true);
        m_balloon->setAlignment(Qt::AlignCenter);
        m_balloon->setStyleSheet(QString("QLabel { background: #fffbe6; color: #202020; border: "
                                         "1px solid #7a6a3a; border-radius: %1px; padding: 6px; "
                                         "font: 9pt 'DejaVu Sans'; }")
                                     .arg(kBalloonRadius));
        // The 180-wide balloon sits centred in the 200-wide window, and the stretch below pushes
        // it to the top, above the figure in the lower 170 pixels.
        m_balloon->setFixedWidth(180);
        m_balloon->setMinimumHeight(64);
        m_balloon->hide();
        layout->addWidget(m_balloon, 0, Qt::AlignHCenter);
        layout->addStretch();
        setFixedSize(200, 260);
        m_frames.setInterval(kFrameMs);
        // Each tick adds 40 ms, repaints and recuts the mask. Once the animation's length is
        // reached, the timer stops and the callback runs exactly once. It is moved out and cleared
        // before the call, so a play started from within it keeps its own new callback.
        connect(&m_frames, &QTimer::timeout, this, [this] {
            m_elapsed += kFrameMs;
            update();
            refreshShape();
            if (m_elapsed >= animationLength(m_animation)) {
                m_frames.stop();
                if (m_animationDone) {
                    auto done = std::move(m_animationDone);
                    m_animationDone = nullptr;
                    done();
                }
            }
        });
    }

    // Restarts from zero even if another animation is running, replacing its callback.
    void play(const QString& name, std::function<void()> done) {
        m_animation = name;
        m_elapsed = 0;
        m_animationDone = std::move(done);
        m_frames.start();
    }

    // The mask is recut because the balloon's area enters or leaves the window's shape.
    void showBalloon(bool on) {
        m_balloon->setVisible(on);
        refreshShape();
    }

    QLabel* balloon() const { return m_balloon; }
    bool usesFile() const { return m_svg != nullptr; }
    QString animation() const { return m_animation; }

    // Without translucency the window is cut to what is drawn: the wizard as
    // it stands in this frame and the balloon while it shows.
    void refreshShape() {
        // A translucent window shows only what is painted, so no mask is needed.
        if (m_translucent)
            return;
        QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            paintFigure(p);
            if (!m_balloon->isHidden()) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::black);
                // The balloon is painted opaque at its own geometry so the mask keeps it visible.
                p.drawRoundedRect(QRectF(m_balloon->geometry()), kBalloonRadius, kBalloonRadius);
            }
        }
        // Pixels left transparent in the image are cut from the window, which then neither shows
        // nor takes clicks there.
        setMask(QBitmap::fromImage(picture.createAlphaMask()));
    }

protected:
    // Only double clicks on the visible window reach here, so on a masked window only the figure
    // or balloon counts.
    void mouseDoubleClickEvent(QMouseEvent*) override { emit m_owner.doubleClicked(); }

    // The shape is set before showing so the window never appears as a full rectangle.
    void showEvent(QShowEvent* event) override {
        refreshShape();
        QWidget::showEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintFigure(p);
    }

private:
    void paintFigure(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The figure fills the bottom 170 pixels of the window, from x 20 to 180; at height 260
        // its top is at 90.
        const QRectF figure(20, height() - 170, 160, 170);
        // Halfway through "announce" (800 ms) progress is 0.5, so the wave below is sin(π/2)·−55 =
        // −55 degrees. Both offsets are zero once the timer stops, so the final repaint shows the
        // figure at rest.
        const double progress = std::min(1.0, m_elapsed / double(animationLength(m_animation)));
        // The wand rises and falls during "announce"; the wizard breathes when idle.
        const double wave = m_animation == "announce" && m_frames.isActive()
                                ? std::sin(progress * M_PI) * -55.0
                                : 0.0;
        // The idle bob is one full sine over 1200 ms, moving the figure up to 3 pixels either way.
        const double bob = m_animation == "idle1_1" && m_frames.isActive()
                               ? std::sin(progress * 2 * M_PI) * 3.0
                               : 0.0;
        p.translate(0, bob);
        if (m_svg)
            paintFromFile(p, figure, wave);
        else
            paintBuiltIn(p, figure, wave);
    }

    // The file's elements: "body", then "arm" turned about its shoulder,
    // and "sparkles" while the wand is raised.
    void paintFromFile(QPainter& p, const QRectF& figure, double wave) {
        const QRectF box = m_svg->viewBoxF();
        // The smaller ratio keeps the file's aspect ratio inside the figure box.
        const double scale = std::min(figure.width() / box.width(), figure.height() / box.height());
        // Maps an element's bounds from view-box coordinates into the figure box, anchored at both
        // boxes' top-left corners.
        auto place = [&](const QString& id) {
            const QRectF b = m_svg->boundsOnElement(id);
            return QRectF(figure.left() + (b.left() - box.left()) * scale,
                          figure.top() + (b.top() - box.top()) * scale, b.width() * scale,
                          b.height() * scale);
        };
        // Without both animated parts, the whole file is drawn still.
        if (!m_svg->elementExists("body") || !m_svg->elementExists("arm")) {
            m_svg->render(&p, figure);
            return;
        }
        m_svg->render(&p, "body", place("body"));
        const QRectF arm = place("arm");
        // The rotation pivots on the arm's bottom-left corner (its shoulder), and save/restore
        // keeps it off the sparkles.
        p.save();
        p.translate(arm.bottomLeft());
        p.rotate(wave);
        p.translate(-arm.bottomLeft());
        m_svg->render(&p, "arm", arm);
        p.restore();
        // A wave below −20 needs sin(πp) above about 0.364, which is progress from about 0.12 to
        // 0.88, roughly 190 to 1410 ms of the 1600 ms announce.
        if (wave < -20 && m_svg->elementExists("sparkles"))
            m_svg->render(&p, "sparkles", place("sparkles"));
    }

    // Every point is an offset from base, the bottom centre of the figure box. The hat's tip, 168
    // above, stays within the box's 170-pixel height.
    void paintBuiltIn(QPainter& p, const QRectF& f, double wave) {
        const QPointF base(f.center().x(), f.bottom());
        QPainterPath robe;
        robe.moveTo(base + QPointF(-55, 0));
        robe.lineTo(base + QPointF(-25, -95));
        robe.lineTo(base + QPointF(25, -95));
        robe.lineTo(base + QPointF(55, 0));
        robe.closeSubpath();
        p.setPen(QPen(QColor(30, 30, 80), 2));
        p.setBrush(QColor(60, 70, 170));
        p.drawPath(robe);
        p.setBrush(QColor(240, 205, 170));
        p.drawEllipse(base + QPointF(0, -110), 18, 18);
        p.setBrush(QColor(235, 235, 235));
        QPainterPath beard;
        beard.moveTo(base + QPointF(-14, -102));
        beard.quadTo(base + QPointF(0, -60), base + QPointF(14, -102));
        beard.closeSubpath();
        p.drawPath(beard);
        QPainterPath hat;
        hat.moveTo(base + QPointF(-26, -122));
        hat.lineTo(base + QPointF(4, -168));
        hat.lineTo(base + QPointF(26, -122));
        hat.closeSubpath();
        p.setBrush(QColor(60, 70, 170));
        p.drawPath(hat);
        p.save();
        // The wand pivots at the robe's right shoulder; a negative angle swings its tip upward.
        p.translate(base + QPointF(25, -80));
        p.rotate(wave);
        p.setPen(QPen(QColor(110, 70, 30), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, 0), QPointF(40, -30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QPointF(42, -32), 5, 5);
        p.restore();
    }

    WizardCharacter& m_owner;
    const bool m_translucent;
    std::unique_ptr<QSvgRenderer> m_svg;
    QLabel* m_balloon;
    QTimer m_frames;
    QString m_animation;
    // Milliseconds since play started; progress is this divided by the animation's length.
    int m_elapsed = 0;
    std::function<void()> m_animationDone;
};

// The voice is kept only when asked for, built in, free of error and with at least one voice.
// Deleting it nulls the QPointer, so speakAloud then falls back to the reading timer.
WizardCharacter::WizardCharacter(const QString& characterFile, bool speech, QWidget* host)
    : Announcer(host)
    , m_view(new View(characterFile, *this, host)) {
#ifdef MAMMO_HAVE_SPEECH
    if (speech) {
        m_voice = new QTextToSpeech(this);
        if (m_voice->state() == QTextToSpeech::Error || m_voice->availableVoices().isEmpty())
            delete m_voice;
    }
#else
    Q_UNUSED(speech);
#endif
}

// The QPointer is null if the host has already destroyed the view, and deleting null does nothing.
WizardCharacter::~WizardCharacter() {
    delete m_view;
}

QWidget* WizardCharacter::window() const {
    return m_view;
}

bool WizardCharacter::usesCharacterFile() const {
    return m_view->usesFile();
}

QString WizardCharacter::balloonText() const {
    return m_view->balloon()->text();
}

bool WizardCharacter::balloonShown() const {
    return !m_view->balloon()->isHidden();
}

QString WizardCharacter::currentAnimation() const {
    return m_view->animation();
}

// m_playing stays true from an action's start until playNext finds the queue empty.
bool WizardCharacter::busy() const {
    return m_playing || !m_queue.isEmpty();
}

// When idle, the action starts at once, inside this call.
void WizardCharacter::enqueue(Action action) {
    m_queue.enqueue(std::move(action));
    if (!m_playing)
        playNext();
}

void WizardCharacter::playNext() {
    if (m_queue.isEmpty()) {
        m_playing = false;
        return;
    }
    m_playing = true;
    // The done callback defers playNext through a zero timer, so the next action starts only after
    // the current one has returned, and done cannot recurse.
    Action action = m_queue.dequeue();
    // Each action says when it is done; the next one starts from the event loop.
    action([this] { QTimer::singleShot(0, this, &WizardCharacter::playNext); });
}

void WizardCharacter::Show() {
    enqueue([this](auto done) {
        m_view->show();
        m_view->raise();
        done();
    });
}

void WizardCharacter::Hide() {
    enqueue([this](auto done) {
        m_view->showBalloon(false);
        m_view->hide();
        done();
    });
}

// Queued, so the new style applies only to actions enqueued after it; zero means no balloon.
void WizardCharacter::setBalloonStyle(int style) {
    enqueue([this, style](auto done) {
        m_balloonStyle = style;
        done();
    });
}

void WizardCharacter::setBalloonVisible(bool visible) {
    enqueue([this, visible](auto done) {
        // With style 0 the balloon is hidden even if asked to show.
        m_view->showBalloon(visible && m_balloonStyle != 0);
        done();
    });
}

void WizardCharacter::MoveTo(int x, int y) {
    enqueue([this, x, y](auto done) {
        m_view->move(x, y);
        done();
    });
}

void WizardCharacter::Play(const QString& animation) {
    // The queue waits for the view's animation to run its full length.
    enqueue([this, animation](auto done) { m_view->play(animation, std::move(done)); });
}

void WizardCharacter::Speak(const QString& text) {
    enqueue([this, text](auto done) {
        // The balloon is left showing after speech ends; only setBalloonVisible or Hide removes
        // it.
        if (m_balloonStyle != 0) {
            m_view->balloon()->setText(text);
            m_view->showBalloon(true);
        }
        speakAloud(text, std::move(done));
    });
}

void WizardCharacter::speakAloud(const QString& text, std::function<void()> done) {
    // The shared flag lets whichever comes first, the voice's Ready or Error state or the timer,
    // call done exactly once.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished, done] {
        if (!*finished) {
            *finished = true;
            done();
        }
    };
#ifdef MAMMO_HAVE_SPEECH
    if (m_voice) {
        // Kept on the heap so the handler can disconnect itself after the first Ready or Error.
        auto* connection = new QMetaObject::Connection;
        *connection =
            connect(m_voice, &QTextToSpeech::stateChanged, this,
                    [finish, connection](QTextToSpeech::State state) {
                        if (state == QTextToSpeech::Ready || state == QTextToSpeech::Error) {
                            QObject::disconnect(*connection);
                            delete connection;
                            finish();
                        }
                    });
        m_voice->say(text);
        // A voice that never reports back must not stop the character.
        QTimer::singleShot(readingTime(text) + 8000, this, finish);
        return;
    }
#endif
    // Without a voice the action ends after the reading time, e.g. 1500 ms for 20 characters.
    QTimer::singleShot(readingTime(text), this, finish);
}

} // namespace shell
