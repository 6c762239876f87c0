// The sub-commands of quillon-pack; each takes the arguments after its name
// and returns the process exit status.
#pragma once

#include <string>
#include <vector>

namespace pack {

using Args = std::vector<std::string>;

int CommandBuild(const Args& args);    // build SRC OUT [options]
int CommandEncrypt(const Args& args);  // encrypt IN OUT
int CommandDecrypt(const Args& args);  // decrypt IN OUT
int CommandList(const Args& args);     // list CAB
int CommandExtract(const Args& args);  // extract CAB DIR
int CommandTest(const Args& args);     // test CAB

}  // namespace pack
