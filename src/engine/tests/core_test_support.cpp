/*
 * Holds the journal that the recorders share and registers the two test behaviours with the
 * members that can be reached by name.
 */
#include "core_test_support.h"

#include "engine/Serialize.h"

namespace coretest {

std::vector<std::string>& Journal() {
    // Built on the first call and kept until the program ends.
    static std::vector<std::string> j;
    return j;
}

}  // namespace coretest

using coretest::Recorder;
using coretest::Counter;

TAVIK_REGISTER(Recorder, engine::Behaviour) {
    c.Field("label", &Recorder::label);
    c.Field("lastValue", &Recorder::lastValue);
    c.Method("Poke", &Recorder::Poke);
    c.Method("TakeFloat", &Recorder::TakeFloat);
    c.Method("TakeText", &Recorder::TakeText);
    c.Method("Wave", &Recorder::Wave);
}

TAVIK_REGISTER(Counter, engine::Behaviour) { c.Field("n", &Counter::n); }
