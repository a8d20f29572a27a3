#include "tests/support/message_box_recorder.h"

namespace ombrix::testing {

MessageBoxRecorder::MessageBoxRecorder() {
    MessageBoxHook::setHandler([this](const MessageBoxRequest& request) {
        m_boxes.push_back(request);
        if (whileShown) {
            whileShown(request);
        }
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    MessageBoxHook::setHandler({});
}

} // namespace ombrix::testing
