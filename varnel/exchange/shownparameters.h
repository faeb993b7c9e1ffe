// A reader's parameter block as the dialog shows it: one value per control,
// in the order the form is filled. Fields that stay as they are hold nothing
// (the code options of an older reader; a serial value no list item begins with).
#pragma once

#include "protocol/parameters.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ShownParameters {
    // Items of the three serial lists whose selection is found by text.
    struct SerialItems {
        std::vector<std::string> baud;     // 1036
        std::vector<std::string> dataBits; // 1034
        std::vector<std::string> stopBits; // 1041
    };

    uint32_t ip = 0, netmask = 0, gateway = 0, dns1 = 0, dns2 = 0; // 1007 to 1011
    std::string serverAddr;                                        // 1013
    int32_t serverPort = 0;                                        // m_serverPort
    int httpLanguage = 0;                                          // 1015
    int netMode = 0;                                               // 1012
    int light = 0;                                                 // 1026
    int addEnter = 0;                                              // 1020
    int addNewline = 0;                                            // 1022
    int buzzer = 0;                                                // 1033
    int hiddenOption = 0;                                          // 1031
    int cloudProvider = 0;                                         // 1037
    int workMode = 0;                                              // 1029
    int outputType = 0;                                            // 1016
    int cardInputFormat = 0;                                       // 1017
    int parity = 0;                                                // 1068
    int codeFormat = 0;                                            // 1067
    int codeAffixType = 0;                                         // 1063
    int netProtocol = 0;                                           // 1061
    int outputFromDigit = 0;                                       // 1062
    int cardUartFormat = 0;                                        // 1072
    int cardAffixType = 0;                                         // 1073
    std::string cardPrefix, cardSuffix;                            // 1070, 1071
    std::string codePrefix, codeSuffix;                            // 1049, 1050
    int32_t wgLowPulse = 0, wgHighPulse = 0;                       // microseconds
    std::array<std::string, 6> cloudTexts; // 1040, 1042, 1043, 1047, 1045, 1046

    // Code options, only from a reader of the newer variant.
    std::optional<int> cardNumberFormat;   // 1055
    std::optional<int> encrypt;            // 1054
    std::optional<int> usageCount;         // 1058
    std::optional<int> workMode2;          // 1057
    std::optional<std::string> ntpAddr;    // 1056
    std::optional<std::string> backupAddr; // 1059

    uint32_t cloudServer = 0; // 1051
    // Serial selections; nothing when no item begins with the block's value.
    std::optional<int> baud, dataBits, stopBits; // 1036, 1034, 1041
    int restart = 0;                             // 1025

    static ShownParameters fromBlock(const proto::ParameterBlock &block, int clientVersion,
                                     const SerialItems &items);

    // The output types the dialog's list offers, in its order: the field
    // table's, without RS485, for which the list has no item.
    static const std::vector<uint32_t> &outputTypes();
    // Selection of the output-type list for a block value: RS485 (8) shows as
    // WG34 (7) does.
    static int outputTypeSelection(int value);
    // Index of the first item that begins with `prefix`, ignoring ASCII case; -1 if none.
    static int findPrefix(const std::vector<std::string> &items, const std::string &prefix);
};
