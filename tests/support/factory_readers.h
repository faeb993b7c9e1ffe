// Simulated readers with factory blocks, each named and at an address of
// 127.0.0.0/8, for the tests that serve them from a readersim::Simulator of
// their own. Header only: the tests that use it link readersim already.
#pragma once

#include "readersim/readermodel.h"
#include "readersim/readerspec.h"
#include "readersim/simulator.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

// Adds the readers in the order given; false when the simulator refuses one.
inline bool addFactoryReaders(readersim::Simulator &sim,
                              std::initializer_list<std::pair<const char *, uint32_t>> readers)
{
    for (const auto &r : readers)
        if (!sim.addReader(readersim::ReaderModel(
                r.first, readersim::ReaderModel::factoryBlock(r.second, readersim::netmaskOf(8)))))
            return false;
    return true;
}
