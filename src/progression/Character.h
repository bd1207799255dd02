// One entry of the character shop as edited in the scene: the name shown and the price in diamonds.
#pragma once

#include <string>

namespace kolibri {

struct Character {
    std::string name;
    int price = 0;

    template <class F>
    void Fields(F& f) {
        f("name", name);
        f("price", price);
    }
};

}  // namespace kolibri
