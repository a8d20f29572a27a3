#pragma once

#include "form/dialog/message_box.h"

#include <functional>
#include <vector>

namespace ombrix::testing {

/// Records every box while it lives and answers each at once.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<MessageBoxRequest>& boxes() const { return m_boxes; }
    void clear() { m_boxes.clear(); }

    /// Runs while each box would be up, e.g. to look at the window behind it.
    std::function<void(const MessageBoxRequest&)> whileShown;

private:
    std::vector<MessageBoxRequest> m_boxes;
};

} // namespace ombrix::testing
