// Whatever a user types into a cell or picks from a list, the cell takes it
// or refuses it: no cell reads outside its data, ends the program or loops,
// over the edit fixture's image and over a random one, for every model type.
#include "CellGroupFixture.h"
#include "testsupport/FatalThrows.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class TypedTextSweep : public CellGroupTest {};

// Texts that are hard on number, frequency, tone, code and name readers.
std::vector<std::string> HardTexts(std::mt19937& random)
{
    std::vector<std::string> texts = {"",
                                      " ",
                                      "-",
                                      ".",
                                      "-.",
                                      "0",
                                      "-1",
                                      "99999999999999999999999",
                                      "-9223372036854775808",
                                      "1e308",
                                      "145.",
                                      ".5",
                                      "146.0000000000000001",
                                      "1:60",
                                      "59:59:59",
                                      "D023N",
                                      "ABCDEF#*",
                                      "\x7F\x80\xFF",
                                      std::string(300, '9'),
                                      std::string(300, 'W')};
    std::string noise;
    for (int i = 0; i < 12; ++i) {
        noise.push_back(static_cast<char>(random()));
    }
    texts.push_back(noise);
    return texts;
}

TEST_F(TypedTextSweep, EveryCellTakesOrRefusesAnyTextOrChoice)
{
    testsupport::FatalThrows fatal;
    std::mt19937 random(1212);
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            for (int i = 0; i < image.Size(); ++i) {
                image.SetByte(i, static_cast<uint8_t>(random()));
            }
            Banks({5, 3, 0, 2});
        }
        askBank = 1;
        for (int model = 0; model <= 3; ++model) {
            env.modelType = model;
            const std::vector<std::string> texts = HardTexts(random);
            for (int id = 1; id < 975; ++id) {
                const std::string& text = texts[static_cast<size_t>(id + model) % texts.size()];
                const int index = static_cast<int>(random() % 140) - 5;
                try {
                    Typed(id, text, index, CT_Null);
                    Typed(id, text, index, CT_Mch);
                    Choose(id, static_cast<int>(random() % 600) - 200, index, CT_Null);
                    Choose(id, static_cast<int>(random()), index, CT_Mch, Flex1);
                } catch (const platform::FatalFailure& failure) {
                    ADD_FAILURE() << "cell " << id << " index " << index << " model " << model << " text '" << text
                                  << "': " << failure.what();
                }
            }
        }
    }
}

}  // namespace
