/*
 * Builds setup media from a package source in a hidden stage folder beside the output, which
 * replaces the output only after every step has succeeded. BuildMedia checks the output location,
 * creates the stage, runs MediaBuilder and then renames the stage into place. MediaBuilder checks
 * the options against setup.inf, writes encrypted copies of setup.inf and data.inf, copies the
 * theme, language, SupportFiles and media folders, and lays out payload and support files as one
 * cabinet, a plain disk image folder or a split cabinet set. Counts, media names and warnings
 * gather in one BuildResult.
 */
#include "package_build.h"

#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <system_error>

#include "container/engine_key.h"
#include "container/rijndael_file.h"
#include "out_file.h"
#include "pack_error.h"
#include "package_script.h"
#include "package_source.h"

namespace pack {

namespace fs = std::filesystem;

namespace {

// Values the engine tells the layouts apart by; only "Split Files" is
// tested by name, the others are there for a person reading the script.
constexpr const char* kBuildSingle = "Compressed";
constexpr const char* kBuildDiskImage = "Disk Image";
constexpr const char* kBuildSplit = "Split Files";
// The name under which the maintenance program travels; a package support file with this name
// takes its place.
constexpr const char* kMaintenanceProgram = "qnexec.exe";

// The index is the record's position among all data.inf records, non-local ones included, so index
// 3 and 'a.dll' give 'F3_a.dll', and equal names in different records stay distinct.
std::string FileIndexName(std::size_t index, const std::string& name) {
  return "F" + std::to_string(index) + "_" + name;
}

void WriteText(const fs::path& path, const std::string& text) {
  OutFile out(path);
  out.Write(text);
  out.Close();
}

void CopyWithTime(const fs::path& from, const fs::path& to) {
  CopyFileChecked(from, to);
  std::error_code ec;
  const auto when = fs::last_write_time(from, ec);
  // The timestamp is copied only when it can be read, and a failure to set it is ignored; the data
  // copy itself is checked.
  if (!ec) fs::last_write_time(to, when, ec);
}

void CopyTree(const fs::path& from, const fs::path& to) {
  for (const auto& rel : FilesBelow(from)) {
    fs::create_directories((to / rel).parent_path());
    CopyWithTime(from / rel, to / rel);
  }
}

void Encrypt(const fs::path& plain, const fs::path& sealed) {
  try {
    container::CRijndaelFILE cipher;
    InitEngineKey(cipher);
    cipher.EncryptContainer(plain.string(), sealed.string());
  } catch (const std::runtime_error& e) {
    throw PackError("cannot encrypt '" + plain.string() + "': " + e.what());
  }
  // The container is the signature and the padded data; anything else means
  // the write did not complete.
  std::error_code ec;
  // The expected size is 32 bytes plus the data rounded up to 16: a 100-byte script gives 32 + 112
  // = 144, and an empty one gives 32.
  const auto plain_size = fs::file_size(plain, ec);
  const auto sealed_size = fs::file_size(sealed, ec);
  if (ec || sealed_size != 32 + (plain_size + 15) / 16 * 16)
    throw PackError("cannot write '" + sealed.string() + "': the container is incomplete");
}

std::uint16_t SetIdOf(const PackageSource& source) {
  std::uint32_t hash = 2166136261u;  // FNV-1a over the file list
  for (unsigned char c : source.file_list.text) hash = (hash ^ c) * 16777619u;
  // Folding the high half into the low half lets all 32 bits affect the 16-bit id; the same file
  // list always yields the same id.
  return static_cast<std::uint16_t>(hash ^ (hash >> 16));
}

bool IsInstallFolder(const std::string& destination) {
  return destination == "Destination Computer\\<InstallDir>" ||
         destination == "Destination Computer\\<InstallDir>\\";
}

class MediaBuilder {
 public:
  MediaBuilder(const BuildOptions& options, const PackageSource& source, const fs::path& stage)
      : options_(options), source_(source), stage_(stage) {}

  BuildResult Build() {
    // Options are checked before anything is written, and the scripts are written before the
    // copies; the media folder's contents land in the stage root beside setup.nsx.
    CheckOptions();
    WriteScripts();
    CopyTree(source_.root / "theme", stage_ / "theme");
    if (fs::is_regular_file(source_.root / "language.lan"))
      CopyWithTime(source_.root / "language.lan", stage_ / "language.lan");
    CopyTree(source_.root / "languages", stage_ / "languages");
    CopyTree(source_.root / "SupportFiles", stage_ / "SupportFiles");
    CopyTree(source_.root / "media", stage_);
    switch (options_.layout) {
      case MediaLayout::kSingle:
        BuildSingle();
        break;
      case MediaLayout::kDiskImage:
        BuildDiskImage();
        break;
      case MediaLayout::kSplit:
        BuildSplit();
        break;
    }
    return result_;
  }

 private:
  void CheckOptions() {
    // The script is only read here; WriteScripts parses it again in order to change it.
    IniText script(source_.setup_inf);
    if (options_.encrypt_payload) {
      if (options_.layout != MediaLayout::kSingle)
        throw PackError(
            "--encrypt-payload needs the single layout: only file1.cab travels encrypted");
      // file1.tar is opened only after the password page accepted an entry.
      if (script.Get("PASSWORD", "a1") != "Yes")
        throw PackError(
            "--encrypt-payload needs a setup password (PASSWORD a1=Yes in setup.inf): setup "
            "decrypts file1.tar only after the password is accepted");
    }
  }

  void WriteScripts() {
    IniText script(source_.setup_inf);
    switch (options_.layout) {
      case MediaLayout::kSingle:
        script.Set("BUILDING", "CURRENTBUILD", kBuildSingle);
        script.Set("BUILDING", "4", "Yes");  // support files travel in file1.cab
        break;
      case MediaLayout::kDiskImage:
        script.Set("BUILDING", "CURRENTBUILD", kBuildDiskImage);
        script.Set("BUILDING", "4", "No");  // support files lie in DiskImage1
        break;
      case MediaLayout::kSplit:
        script.Set("BUILDING", "CURRENTBUILD", kBuildSplit);
        script.Set("BUILDING", "4", "No");
        break;
    }
    // The plain scripts exist only in .work, which is removed once both encrypted copies exist, so
    // no plain setup.inf or data.inf reaches the media.
    const fs::path work = stage_ / ".work";
    fs::create_directories(work);
    WriteText(work / "setup.inf", script.Text());
    WriteText(work / "data.inf", source_.file_list.text);
    Encrypt(work / "setup.inf", stage_ / "setup.nsx");
    Encrypt(work / "data.inf", stage_ / "data.nsx");
    fs::remove_all(work);
  }

  // Support files travel flat: the engine names them by file name alone.
  std::vector<std::pair<fs::path, std::string>> SupportFiles() {
    std::vector<std::pair<fs::path, std::string>> files;
    std::map<std::string, fs::path> seen;
    for (const auto& rel : source_.support_files) {
      const std::string name = rel.filename().string();
      auto [it, fresh] = seen.emplace(name, rel);
      if (!fresh)
        throw PackError("support files 'support/" + it->second.generic_string() +
                        "' and 'support/" + rel.generic_string() + "' would both be named '" +
                        name + "'");
      files.emplace_back(source_.root / "support" / rel, name);
    }
    // The program given by option or environment is added only when the package carries no support
    // file of that name.
    if (!options_.maintenance_program.empty() && !seen.count(kMaintenanceProgram)) {
      if (!fs::is_regular_file(options_.maintenance_program))
        throw PackError("maintenance program '" + options_.maintenance_program.string() +
                        "' not found");
      files.emplace_back(options_.maintenance_program, kMaintenanceProgram);
    }
    // Set as a side effect, so each layout calls SupportFiles once.
    result_.support_files = files.size();
    return files;
  }

  CabSetOptions CabOptions(const fs::path& folder) {
    CabSetOptions cab;
    cab.folder = folder;
    // Cabinets are named file1.cab, file2.cab and so on, with disks named 'Disk 1', 'Disk 2'.
    cab.cabinet_name = [](int n) { return "file" + std::to_string(n) + ".cab"; };
    cab.disk_name = [](int n) { return "Disk " + std::to_string(n); };
    cab.compression = options_.compression;
    cab.set_id = SetIdOf(source_);
    return cab;
  }

  void BuildSingle() {
    // With encryption the cabinet is written into .work, which WriteScripts removed, so the folder
    // is created anew and removed again once file1.cab has become file1.tar.
    const fs::path folder = options_.encrypt_payload ? stage_ / ".work" : stage_;
    fs::create_directories(folder);
    CabWriter writer(CabOptions(folder));
    const auto& records = source_.file_list.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // Records of other kinds are skipped but still count toward the indices FileIndexName uses.
      if (records[i].kind != FileListRecord::Kind::kLocal) continue;
      const fs::path file = ResolvePayloadFile(source_, records[i]);
      writer.AddFile(file, FileIndexName(i, records[i].file_name), StampOfFile(file));
      ++result_.payload_files;
    }
    // Support files follow the payload, under their bare names.
    for (const auto& [path, name] : SupportFiles()) writer.AddFile(path, name, StampOfFile(path));
    writer.Finish();
    if (options_.encrypt_payload) {
      Encrypt(folder / "file1.cab", stage_ / "file1.tar");
      fs::remove_all(folder);
      result_.media_files.push_back("file1.tar");
    } else {
      result_.media_files.push_back("file1.cab");
    }
  }

  void BuildDiskImage() {
    const fs::path image = stage_ / "DiskImage1";
    fs::create_directories(image);
    const auto& records = source_.file_list.records;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (records[i].kind != FileListRecord::Kind::kLocal) continue;
      // No cabinet here: payload files are copied plain under their indexed names and support
      // files under their bare names, all into DiskImage1.
      CopyWithTime(ResolvePayloadFile(source_, records[i]),
                   image / FileIndexName(i, records[i].file_name));
      ++result_.payload_files;
    }
    for (const auto& [path, name] : SupportFiles()) CopyWithTime(path, image / name);
    result_.media_files.push_back("DiskImage1");
  }

  void BuildSplit() {
    // The set is extracted straight into the installation folder under the
    // members' own names: folders from data.inf are not applied.
    CabSetOptions cab = CabOptions(stage_);
    cab.max_cabinet_size = options_.split_size;
    CabWriter writer(cab);
    std::map<std::string, std::size_t> seen;
    for (const auto& record : source_.file_list.records) {
      if (record.kind != FileListRecord::Kind::kLocal) continue;
      const fs::path file = ResolvePayloadFile(source_, record);
      // Names must be unique because every member lands in the one installation folder; the map
      // keeps the first line for the message.
      auto [it, fresh] = seen.emplace(record.file_name, record.line);
      if (!fresh)
        throw PackError("data.inf line " + std::to_string(record.line) + ": '" + record.file_name +
                        "' is also named on line " + std::to_string(it->second) +
                        "; a split build installs every file into one folder");
      // Other destinations are not refused, only reported, since the file still installs into the
      // installation folder.
      if (!IsInstallFolder(record.destination))
        result_.warnings.push_back(
            "data.inf line " + std::to_string(record.line + 1) + ": a split build installs '" +
            record.file_name + "' into the installation folder, not '" + record.destination + "'");
      writer.AddFile(file, record.file_name, StampOfFile(file));
      ++result_.payload_files;
    }
    // Finish gives the paths of every cabinet written, and their file names are reported as media.
    for (const auto& cabinet : writer.Finish())
      result_.media_files.push_back(cabinet.filename().string());
    const auto support = SupportFiles();
    // Support files go into DiskImage1, created only when there is at least one, and that folder
    // is not listed among the media files.
    if (!support.empty()) {
      fs::create_directories(stage_ / "DiskImage1");
      for (const auto& [path, name] : support) CopyWithTime(path, stage_ / "DiskImage1" / name);
    }
  }

  // References: the builder must not outlive the options and source that BuildMedia holds.
  const BuildOptions& options_;
  const PackageSource& source_;
  fs::path stage_;
  BuildResult result_;
};

std::string RandomTag() {
  std::random_device device;
  char tag[16];
  // A hex rendering of one random_device value, zero-padded to eight digits.
  std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(device()));
  return tag;
}

// True when `folder` may be replaced by new media: absent, empty, or media.
bool Replaceable(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  if (!fs::is_directory(folder, ec)) return false;
  // A folder holding setup.nsx is taken to be earlier output; any other non-empty folder, or a
  // plain file, is kept.
  return fs::is_empty(folder, ec) || fs::exists(folder / "setup.nsx", ec);
}

}  // namespace

BuildResult BuildMedia(const BuildOptions& options) {
  const PackageSource source = LoadPackageSource(options.source);

  std::error_code ec;
  fs::path out = fs::absolute(options.output, ec).lexically_normal();
  if (ec || out.empty()) throw PackError("bad output folder '" + options.output.string() + "'");
  // A trailing separator leaves an empty file name, so 'out/media/' becomes 'out/media' before the
  // parent and stage names are derived.
  if (!out.has_filename()) out = out.parent_path();
  const fs::path parent = out.parent_path();
  const fs::path src = fs::weakly_canonical(options.source, ec);
  // Comparing canonical forms catches the same folder reached through '..' or a link.
  if (!ec && fs::weakly_canonical(out, ec) == src)
    throw PackError("output folder is the package source folder");
  if (!Replaceable(out))
    throw PackError("output '" + out.string() +
                    "' exists and is not setup media; refusing to replace it");
  fs::create_directories(parent, ec);
  if (ec) throw PackError("cannot create '" + parent.string() + "': " + ec.message());

  // The stage sits in the output's parent, for example '.media.building-1a2b3c4d', so the final
  // renames stay within one folder.
  const fs::path stage = parent / ("." + out.filename().string() + ".building-" + RandomTag());
  // create_directory returns false for an existing folder without setting ec, hence the 'folder
  // exists' text.
  if (!fs::create_directory(stage, ec) || ec)
    throw PackError("cannot write media next to '" + out.string() +
                    "': " + (ec ? ec.message() : "folder exists"));
  BuildResult result;
  try {
    MediaBuilder builder(options, source, stage);
    result = builder.Build();
    // The old output is moved aside before the stage takes its name and is removed last; a failure
    // to remove it is ignored.
    if (fs::exists(out)) {
      const fs::path old = parent / ("." + out.filename().string() + ".old-" + RandomTag());
      fs::rename(out, old);
      fs::rename(stage, out);
      fs::remove_all(old, ec);
    } else {
      fs::rename(stage, out);
    }
  } catch (const fs::filesystem_error& e) {
    fs::remove_all(stage, ec);
    throw PackError(e.what());
  } catch (...) {
    fs::remove_all(stage, ec);
    throw;
  }
  return result;
}

}  // namespace pack
