/*
 * Runs a task's per-frame hook. Deliver converts the picture to a BGR image and hands it, with the
 * frame's numbers, to the raise callback. When the handler leaves Update set, the image is written
 * back into the picture. A conversion failure or a StopHook request clears connected_, and Deliver
 * then returns at once until Connect is called again.
 */
#include "engine/component/frame_hook.h"

#include <exception>
#include <utility>

#include "engine/services/ff_logger.h"

namespace zarvex {

TFrameHook::TFrameHook(const void* logSender, TRaise raise) : sender_(logSender), raise_(std::move(raise)) {}

void TFrameHook::Deliver(AVFrame& picture, std::int64_t pts, int frameNumber, int taskIndex) {
    if (!connected_) return;
    if (!converter_.ToImage(picture, image_)) {
        SwitchOff("Cannot initialize the toRGB conversion context");
        return;
    }
    THookInfo info;
    info.TaskIndex = taskIndex;
    info.Bitmap = &image_;
    info.FrameNumber = frameNumber;
    info.PTS = pts;
    try {
        raise_(info);
    } catch (const std::exception& error) {
        TFFLogger::Instance().Log(sender_, llError,
                                  std::string("Error occurs OnCustomHook: ") + error.what());
        // A throwing handler's edits to the image are not written back into the picture.
        info.Update = false;
    } catch (...) {
        TFFLogger::Instance().Log(sender_, llError, "Error occurs OnCustomHook: unknown exception");
        info.Update = false;
    }
    // Without a handler the flags keep their initial values: the frame still makes the round trip.
    if (info.Update && !converter_.FromImage(image_, picture)) {
        SwitchOff("Cannot initialize the fromRGB conversion context");
        return;
    }
    if (info.StopHook) connected_ = false;
}

void TFrameHook::SwitchOff(const char* reason) {
    TFFLogger::Instance().Log(sender_, llError, reason);
    connected_ = false;
}

}  // namespace zarvex
