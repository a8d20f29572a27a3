/*
 * Gathers written text and delivers it in large pieces, keeping the reason of the first failure.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ombrix::cli {
namespace {

// Text is delivered once this much is held back, and at finish().
constexpr std::size_t kDeliverAt = 64 * 1024;

} // namespace

void Output::write(std::string_view text) {
    if (!m_failure.empty()) {
        return;
    }
    m_pending += text;
    if (m_pending.size() >= kDeliverAt) {
        deliverPending();
    }
}

bool Output::finish() {
    deliverPending();
    return m_failure.empty();
}

void Output::deliverPending() {
    if (m_pending.empty() || !m_failure.empty()) {
        // After a failure the held text is dropped, so that nothing follows a gap in the output.
        m_pending.clear();
        return;
    }
    if (auto reason = deliver(m_pending)) {
        // An empty m_failure means success, so a failure without a reason must be given some text.
        m_failure = reason->empty() ? "unknown error" : std::move(*reason);
    }
    m_pending.clear();
}

std::optional<std::string> DescriptorOutput::deliver(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(m_fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                // A signal came before any byte was written; the same piece is tried again.
                continue;
            }
            return std::string(std::strerror(errno));
        }
        if (written == 0) {
            return std::string("nothing was written");
        }
        // write(2) may take only part of the text; the loop goes on with the rest.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return std::nullopt;
}

} // namespace ombrix::cli
