// A page layout as the authoring tool writes it: control i has the id
// 3000 + i and its keys "300i,N" (from 10 on "30i,N"), with a caption.
#pragma once

#include <string>
#include <vector>

namespace app::test {

struct LayoutControl {
  std::string kind;  // "BUTTON", "TEXT", "TEXTBOX", ...
  std::string name;
  std::string caption;
};

inline std::string CaptionedLayout(const std::vector<LayoutControl>& controls) {
  std::string info = "[INFO]\nTOTAL=" + std::to_string(controls.size()) + "\n";
  std::string dados = "[DADOS]\n";
  for (size_t i = 0; i < controls.size(); ++i) {
    const std::string id = std::to_string(3000 + i);
    info += std::to_string(i) + "=" + std::to_string(i) + ",10," + std::to_string(10 + 26 * i) +
            ",300,22," + controls[i].kind + ",,0," + id + "\n";
    dados += id + ",t=2\n" + id + ",0=Name|" + controls[i].name + "|0\n" + id + ",1=Caption|" +
             controls[i].caption + "|0\n";
  }
  return "[MAINWINDOW]\ncaption=Page\nwidth=500\nheight=700\n" + info + dados;
}

}  // namespace app::test
