#include "platform/qt/QtMediaPlayer.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/qt/ClientWidget.h"

namespace platform::qt {
namespace {

// How long opening a file may take before it counts as one that cannot play.
constexpr int kRenderTimeoutMs = 5000;

// A movie's picture: each frame of the sink is painted over the whole
// widget, black until the first one. A plain widget, so that it stays
// transparent for the mouse and never takes the focus.
class VideoSurface final : public QWidget {
public:
    explicit VideoSurface(QVideoSink& sink) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            frame_ = frame.toImage();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (frame_.isNull()) painter.fillRect(rect(), Qt::black);
        else painter.drawImage(rect(), frame_);
    }

private:
    QImage frame_;
};

class QtMediaPlayer final : public MediaPlayer {
public:
    QtMediaPlayer(std::function<ClientWidget*(WindowHandle)> findClient, bool video)
        : findClient_(std::move(findClient)), video_(video) {
        player_.setAudioOutput(&audio_);
        // A movie's picture goes to its widget from the start, so that the
        // file is opened with it; the widget joins a window when shown.
        if (video_) {
            widget_ = new VideoSurface(sink_);
            player_.setVideoSink(&sink_);
        }
        // An error while playing ends the file as at its end.
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this] { ended_ = true; });
        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus s) {
            if ((s == QMediaPlayer::EndOfMedia && !seeking_) || s == QMediaPlayer::InvalidMedia) ended_ = true;
        });
        // A seek is done once the player reports a position near its target.
        QObject::connect(&player_, &QMediaPlayer::positionChanged, [this](qint64 ms) {
            if (seeking_ && std::llabs(int64_t(ms) * MediaUnitsPerMs - seekTarget_) < 500 * MediaUnitsPerMs)
                seeking_ = false;
        });
    }
    ~QtMediaPlayer() override {
        player_.stop();
        player_.setVideoSink(nullptr);
        delete widget_.data();
    }

    // Opening is asynchronous in Qt; the file counts as rendered once it is
    // loaded, so that a file that cannot play never starts.
    int Render(const std::string& path) override {
        player_.setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
        QEventLoop wait;
        auto settled = [this] {
            const auto s = player_.mediaStatus();
            return player_.error() != QMediaPlayer::NoError || s == QMediaPlayer::LoadedMedia ||
                   s == QMediaPlayer::BufferedMedia || s == QMediaPlayer::InvalidMedia;
        };
        if (!settled()) {
            QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, &wait, [&] {
                if (settled()) wait.quit();
            });
            QObject::connect(&player_, &QMediaPlayer::errorOccurred, &wait, &QEventLoop::quit);
            QTimer::singleShot(kRenderTimeoutMs, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
        const auto s = player_.mediaStatus();
        const bool loaded = player_.error() == QMediaPlayer::NoError &&
                            (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia);
        ended_ = !loaded;
        return loaded ? 0 : 1;
    }
    void Run() override { player_.play(); }
    void Stop() override { player_.pause(); }

    // The end is the player's own end of media (or an error): its position
    // reaches the length a little before it has played everything, and a
    // rewind before that end would be lost to it. Only an earlier stop
    // position is met by the position.
    int64_t CurrentPosition() override {
        const int64_t stop = StopPosition();
        if (ended_) return stop;
        // Until a seek is done the player still reports where it was.
        const int64_t at = seeking_ ? seekTarget_ : int64_t(player_.position()) * MediaUnitsPerMs;
        if (stopSet_ && stop < AvailableEnd() && at >= stop) {
            player_.pause();
            ended_ = true;
            return stop;
        }
        return std::min(at, stop - 1);
    }
    int64_t StopPosition() override { return stopSet_ ? stop_ : AvailableEnd(); }
    int64_t AvailableEnd() override {
        const qint64 ms = player_.duration();
        return ms > 0 ? int64_t(ms) * MediaUnitsPerMs : std::numeric_limits<int64_t>::max();
    }
    void SetPositions(int64_t current, int64_t stop) override {
        stop_ = stop;
        stopSet_ = true;
        ended_ = player_.error() != QMediaPlayer::NoError;
        seekTarget_ = current;
        seeking_ = int64_t(player_.position()) * MediaUnitsPerMs != current;
        player_.setPosition(qint64(current / MediaUnitsPerMs));
    }

    bool HasAudio() override { return player_.hasAudio(); }
    void SetVolume(int32_t volume) override {
        volume_ = volume;
        audio_.setVolume(float(MediaVolumeGain(volume)));
    }
    int32_t Volume() override { return volume_; }

    // The picture fills rect of the client's image, wherever the client
    // shows that image; clicks and keys pass through to the client.
    void ShowVideo(WindowHandle owner, const Rect& rect) override {
        ClientWidget* client = findClient_ ? findClient_(owner) : nullptr;
        if (!widget_ || !client) return;
        if (widget_->parentWidget() != client) widget_->setParent(client);
        const QSize image = client->Image().size();
        const double sx = image.width() > 0 ? double(client->width()) / image.width() : 1.0;
        const double sy = image.height() > 0 ? double(client->height()) / image.height() : 1.0;
        widget_->setGeometry(int(std::lround(rect.left * sx)), int(std::lround(rect.top * sy)),
                             int(std::lround(rect.Width() * sx)), int(std::lround(rect.Height() * sy)));
        widget_->show();
        widget_->raise();
    }
    void HideVideo() override {
        if (widget_) widget_->hide();
    }

private:
    std::function<ClientWidget*(WindowHandle)> findClient_;
    bool video_;
    QAudioOutput audio_;  // these two before the player, which goes first
    QVideoSink sink_;
    QMediaPlayer player_;
    QPointer<VideoSurface> widget_;
    bool ended_ = false;
    bool stopSet_ = false;
    bool seeking_ = false;
    int64_t seekTarget_ = 0;
    int64_t stop_ = 0;
    int32_t volume_ = 0;
};

}  // namespace

std::unique_ptr<MediaPlayer> MakeMediaPlayer(std::function<ClientWidget*(WindowHandle)> findClient, bool video) {
    return std::make_unique<QtMediaPlayer>(std::move(findClient), video);
}

}  // namespace platform::qt
