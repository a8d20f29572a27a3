#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ombrix::cli {

/// Where a command's text goes. Text is held back and delivered in large pieces; the first
/// delivery that fails is remembered with its reason, and nothing is delivered after it, so a
/// caller checks once, at finish(), that every byte arrived.
class Output {
public:
    Output() = default;
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;
    virtual ~Output() = default;

    /// Adds text to what is delivered.
    void write(std::string_view text);
    /// Delivers what is held back; true when everything written so far has arrived.
    bool finish();
    /// Why a delivery failed, as the system words it; empty while none has.
    const std::string& failure() const { return m_failure; }

protected:
    /// Delivers all of the text; gives the reason when it cannot.
    virtual std::optional<std::string> deliver(std::string_view text) = 0;

private:
    void deliverPending();

    std::string m_pending;
    std::string m_failure;
};

/// Output to an open file descriptor, such as standard output, through write(2).
class DescriptorOutput final : public Output {
public:
    explicit DescriptorOutput(int fd) : m_fd(fd) {}

protected:
    std::optional<std::string> deliver(std::string_view text) override;

private:
    int m_fd;
};

/// Output collected in a string.
class StringOutput final : public Output {
public:
    /// What has been delivered; finish() delivers the rest.
    const std::string& text() const { return m_text; }

protected:
    std::optional<std::string> deliver(std::string_view text) override {
        m_text += text;
        return std::nullopt;
    }

private:
    std::string m_text;
};

} // namespace ombrix::cli
