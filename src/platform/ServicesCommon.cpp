/*
 * Turns scripted outcomes into delayed callbacks. Answer picks the callback that fits an outcome's
 * kind and hands it to RunLater, which queues it on the current World's ServiceScheduler.
 * AfterUpdate then takes the due items out of the queue and runs them by due time, then by order
 * of request. ParseOutcome and ToString convert between an Outcome and its text.
 */
#include "platform/ServicesCommon.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/Log.h"

namespace platform {

std::optional<Outcome> ParseOutcome(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string_view kind = lower;
    double delay = 0;
    if (auto at = kind.find('@'); at != std::string_view::npos) {
        std::string_view number = kind.substr(at + 1);
        kind = kind.substr(0, at);
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), delay);
        // Comparing end with the end of the text refuses leftovers, as in "failure@1s". The
        // negated comparison also catches NaN, and the upper limit catches infinity.
        if (ec != std::errc() || end != number.data() + number.size() || !(delay >= 0) || delay > 1e6) {
            engine::Log::Error("service outcome '{}': the delay after '@' must be seconds >= 0", text);
            return std::nullopt;
        }
    }
    if (kind == "success") return Outcome::Succeed(delay);
    if (kind == "failure") return Outcome::Fail("failed", delay);
    if (kind == "cancelled") return Outcome::Cancel(delay);
    // "none@0" is accepted, but "none@2" falls through to the error below, since an answer that
    // never comes has no delay.
    if (kind == "none" && delay == 0) return Outcome::Never();
    engine::Log::Error("service outcome '{}': expected success, failure, cancelled or none", text);
    return std::nullopt;
}

std::string ToString(const Outcome& o) {
    const char* kind = "success";
    switch (o.kind) {
        case Outcome::Kind::Success:
            kind = "success";
            break;
        case Outcome::Kind::Failure:
            kind = "failure";
            break;
        case Outcome::Kind::Cancelled:
            kind = "cancelled";
            break;
        case Outcome::Kind::NoAnswer:
            return "none";
    }
    if (o.delaySeconds > 0) return fmt::format("{}@{}", kind, o.delaySeconds);
    return kind;
}

void ServiceScheduler::After(double realSeconds, std::function<void()> work) {
    if (!work) return;
    const auto& t = world_.time();
    // The current frame is stored so that even a zero delay waits for a later frame. A negative
    // delay counts as zero.
    items_.push_back(
        {t.realtimeSinceStartup + std::max(0.0, realSeconds), t.frameCount, nextOrder_++, std::move(work)});
}

void ServiceScheduler::AfterUpdate(float) {
    const auto& t = world_.time();
    // Due items are moved out before any of them runs, because work may call After and grow
    // items_, which would invalidate the iterators.
    std::vector<Item> due;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->frame < t.frameCount && it->due <= t.realtimeSinceStartup + 1e-9) {
            due.push_back(std::move(*it));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    // std::sort is not stable, so equal due times need the order number to keep the order of
    // request.
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& item : due) {
        // The whole batch has already left items_, so an exception that escaped here would lose
        // the answers still waiting behind it.
        try {
            item.work();
        } catch (const std::exception& e) {
            engine::Log::Error("a service answer failed: {}", e.what());
        }
    }
}

void RunLater(double realSeconds, std::function<void()> work) {
    if (!work) return;
    // Without a World the callback runs before this call returns, so callers must have their state
    // ready first.
    if (!engine::World::HasCurrent()) {
        work();
        return;
    }
    engine::World::Current().GetSystem<ServiceScheduler>().After(realSeconds, std::move(work));
}

void Answer(const Outcome& outcome, std::function<void()> onSuccess,
            std::function<void(const std::string&)> onFailure, std::function<void()> onCancel) {
    switch (outcome.kind) {
        case Outcome::Kind::NoAnswer:
            return;
        case Outcome::Kind::Success:
            RunLater(outcome.delaySeconds, std::move(onSuccess));
            return;
        case Outcome::Kind::Failure:
            // Checked before wrapping: the lambda itself is never empty, so RunLater could not
            // detect a missing handler. The error text is copied because the outcome may change
            // before the answer is due.
            if (onFailure)
                RunLater(outcome.delaySeconds, [f = std::move(onFailure), e = outcome.error] { f(e); });
            return;
        case Outcome::Kind::Cancelled:
            if (onCancel) {
                RunLater(outcome.delaySeconds, std::move(onCancel));
            } else if (onFailure) {
                RunLater(outcome.delaySeconds, [f = std::move(onFailure)] { f("cancelled"); });
            }
            return;
    }
}

}  // namespace platform
