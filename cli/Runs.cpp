#include "cli/Runs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <utility>

#include "cli/FileReason.h"
#include "cli/Input.h"
#include "cli/PeopleList.h"
#include "cli/Progress.h"
#include "cli/Reading.h"
#include "cli/Spreadsheet.h"
#include "cli/StandardStreams.h"
#include "cli/Texts.h"
#include "files/FileError.h"
#include "files/RegularFile.h"
#include "files/SafeFile.h"
#include "qt/DataFiles.h"
#include "qt/NativePath.h"

namespace zirvelon::cli {
namespace {

// Runs action on the path, giving a file error the path's name and reason.
template <typename Action>
auto OnFile(const QString& name, Action action) {
  const std::filesystem::path path = qt::ToPath(name);
  try {
    return action(path);
  } catch (const FileError& error) {
    throw FileFailure(name, FileReason(error, path));
  }
}

void WriteReport(const QString& name, const PersonInput& person, const RunContext& context,
                 const ResultListing& listing) {
  OnFile(name, [&](const std::filesystem::path& path) {
    WriteFileSafely(path, ReportFor(person, context.today, context.now, listing, context.regional));
  });
}

// The bytes of an open file as the list reads them.
ByteSource FileSource(std::FILE* file, const std::filesystem::path& path) {
  // The file is only borrowed: its handle must stay open for as long as the source is in use.
  return [file, path](char* buffer, std::size_t size) {
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, file);
    // Bytes read before an error are still handed on; the error mark stays set, so a later call
    // that gets nothing raises it. A count of 0 without the mark is the end of the file.
    if (count == 0 && std::ferror(file)) throw FileErrorFromErrno(errno ? errno : EIO, path);
    return count;
  };
}

ByteSource DeviceSource(QIODevice& device) {
  return [&device](char* buffer, std::size_t size) {
    const qint64 count = device.read(buffer, static_cast<qint64>(size));
    if (count < 0) throw FileError(kReadBeyondEndOfFile);
    return static_cast<std::size_t>(count);
  };
}

// The number of the list's last row that holds anything, for the widths of
// the report names; where the list breaks off, the last row before that.
int LastRow(const ByteSource& source, std::optional<TextEncoding> encoding) {
  int last = 0;
  try {
    PeopleListReader reader(source, encoding);
    // Bad rows count too, since Next returns true for them.
    for (ListEntry entry; reader.Next(entry);) last = entry.row;
  } catch (const std::exception&) {
    // The reading pass meets the same fault and reports it.
  }
  return last;
}

}  // namespace

FileFailure::FileFailure(const QString& where, const QString& reason) : std::runtime_error(Message(where, reason)) {}

void LoadTexts(const std::optional<QString>& given, NumberTextTable& texts) {
  // A given path is used without a search. When the search finds nothing, the bare file name is
  // tried all the same: its failure supplies the reason, and the places searched are added to it.
  const std::optional<QString> found = given ? given : qt::FindDataFile(qt::kNumberTextsFileName);
  const QString name = found.value_or(qt::kNumberTextsFileName);
  const std::filesystem::path path = qt::ToPath(name);
  try {
    LoadNumberTextsFile(path, texts);
  } catch (const FileError& error) {
    if (found) throw FileFailure(name, FileReason(error, path));
    throw FileFailure(name, FileReason(error, path) + ". " +
                                Texts::tr("Looked in the working folder and in %1; --texts gives the file's path.")
                                    .arg(qt::InstalledDataFolders().join(u", ")));
  }
}

void RunReading(const Options& options, const RunContext& context, OutputBuffer& output) {
  const PersonInput& person = options.person;
  const ResultListing listing = ListingFor(person, context.today, context.texts);
  if (options.report) WriteReport(*options.report, person, context, listing);
  // A report and JSON can be asked for together; the plain listing is printed only when neither
  // is.
  if (options.json) {
    JsonWriter().Append(output.Text(), person, context.today, listing);
  } else if (!options.report) {
    output.Text() += ListingText(listing).toStdString();
  }
}

ListRun::ListRun(const Options& options, const RunContext& context, OutputBuffer& output, NoteSink note)
    : options_(options), context_(context), output_(output), note_(std::move(note)) {}

void ListRun::WriteNote(const QString& where, const QString& what) {
  WriteStandardError(MessageLine(Message(where, what)));
}

ExitCode ListRun::Run() {
  const bool standardInput = *options_.list == u"-";
  const QString name = standardInput ? Texts::tr("standard input") : *options_.list;
  const std::filesystem::path path = standardInput ? std::filesystem::path() : qt::ToPath(*options_.list);
  try {
    FileHandle file(nullptr, std::fclose);
    if (!standardInput) file = OpenRegularFile(path);
    std::FILE* const stream = standardInput ? stdin : file.get();
    const ByteSource input = FileSource(stream, path);
    // The first bytes tell a workbook from text; from a file they are read
    // again, from standard input they stand before the rest.
    std::string first(kKindBytes, '\0');
    std::size_t got = 0;
    while (got < first.size()) {
      const std::size_t count = input(first.data() + got, first.size() - got);
      if (count == 0) break;
      got += count;
    }
    first.resize(got);
    const ListFileKind kind = KindOf(first);
    if (kind != ListFileKind::kText && options_.encoding) {
      throw InputError(Message("--encoding", Texts::tr("a workbook is read in its own encoding")));
    }
    if (kind == ListFileKind::kText && options_.sheet) {
      throw InputError(Message("--sheet", Texts::tr("the list is a text file, which has no sheets")));
    }
    if (!standardInput) {
      if (std::fseek(stream, 0, SEEK_SET) != 0) throw FileErrorFromErrno(errno ? errno : EIO, path);
      if (kind == ListFileKind::kCompound) RefuseCompoundDocument(input);
      if (kind == ListFileKind::kZip) {
        QFile device;
        if (!device.open(stream, QIODevice::ReadOnly)) throw FileError(kFileAccessDenied);
        return ReadWorkbook(device, name);
      }
      return Read(input, name, [&] {
        const FileHandle again = OpenRegularFile(path);
        return LastRow(FileSource(again.get(), path), options_.encoding);
      });
    }
    const auto rest = std::make_shared<std::string>(first);
    const ByteSource whole = [rest, input](char* buffer, std::size_t size) {
      if (rest->empty()) return input(buffer, size);
      const std::size_t count = rest->copy(buffer, size);
      rest->erase(0, count);
      return count;
    };
    if (kind == ListFileKind::kCompound) RefuseCompoundDocument(whole);
    if (kind == ListFileKind::kText && !options_.reportDir) return Read(whole, name, {});
    QTemporaryFile copy;
    if (!copy.open()) throw FileError(kFileAccessDenied);
    char buffer[1 << 16];
    while (const std::size_t count = whole(buffer, sizeof buffer)) {
      if (copy.write(buffer, static_cast<qint64>(count)) != static_cast<qint64>(count)) throw FileError(kDiskFull);
    }
    copy.seek(0);
    if (kind == ListFileKind::kZip) return ReadWorkbook(copy, name);
    const int last = LastRow(DeviceSource(copy), options_.encoding);
    copy.seek(0);
    return Read(DeviceSource(copy), name, [last] { return last; });
  } catch (const InputError& error) {
    throw InputError(Message(name, FromUtf8(error.what())));
  } catch (const FileError& error) {
    throw FileFailure(name, FileReason(error, path));
  }
}

ExitCode ListRun::ReadWorkbook(QFileDevice& device, const QString& name) {
  const ZipArchive archive(
      [&device](std::uint64_t offset, char* buffer, std::size_t size) {
        if (!device.seek(static_cast<qint64>(offset))) return std::size_t{0};
        std::size_t filled = 0;
        while (filled < size) {
          const qint64 count = device.read(buffer + filled, static_cast<qint64>(size - filled));
          if (count < 0) throw FileError(kReadBeyondEndOfFile);
          if (count == 0) break;
          filled += static_cast<std::size_t>(count);
        }
        return filled;
      },
      static_cast<std::uint64_t>(device.size()));
  return Read(OpenWorkbook(archive, options_.sheet), name, [&] {
    int last = 0;
    try {
      PeopleListReader reader(OpenWorkbook(archive, options_.sheet));
      for (ListEntry entry; reader.Next(entry);) last = entry.row;
    } catch (const std::exception&) {
      // The reading pass meets the same fault and reports it.
    }
    return last;
  });
}

ThreadCalls& CurrentThreadCalls() {
  static ThreadCalls calls{[](std::function<void()> run) { return std::thread(std::move(run)); }};
  return calls;
}

ExitCode ListRun::Read(const ByteSource& source, const QString& name, const std::function<int()>& lastRow) {
  return Read(std::make_unique<CsvReader>(source, options_.encoding), name, lastRow);
}

namespace {

// Rows go to the workers in batches of this many, but for the first ones:
// 16 rows, 16 more, then as many as were read before, so that the first
// readings go out while the rest is read.
constexpr std::size_t kBatchRows = 256;
constexpr std::size_t kFirstBatchRows = 16;

// The records of a batch as the reading thread leaves them for a worker:
// the text of all their fields one after another, so that reading a record
// writes a few bytes in a row instead of a string for each field.
class BatchRecords {
 public:
  std::size_t Count() const { return records_.size(); }
  void Clear() {
    text_.clear();
    fieldEnds_.clear();
    kinds_.clear();
    records_.clear();
  }
  void Add(const CsvRecord& record) {
    for (const std::string& field : record.fields) fieldEnds_.push_back((text_ += field).size());
    kinds_.insert(kinds_.end(), record.kinds.begin(), record.kinds.end());
    records_.push_back({record.row, fieldEnds_.size(), kinds_.size(), record.problem});
  }
  // The record, its fields put into fields.
  RecordView View(std::size_t index, std::vector<std::string_view>& fields) const {
    const Record& record = records_[index];
    const std::size_t firstField = index == 0 ? 0 : records_[index - 1].fieldsEnd;
    const std::size_t firstKind = index == 0 ? 0 : records_[index - 1].kindsEnd;
    fields.clear();
    for (std::size_t field = firstField; field < record.fieldsEnd; ++field) {
      const std::size_t start = field == 0 ? 0 : fieldEnds_[field - 1];
      fields.push_back(std::string_view(text_).substr(start, fieldEnds_[field] - start));
    }
    return {record.row, fields, std::span(kinds_).subspan(firstKind, record.kindsEnd - firstKind), record.problem};
  }

 private:
  struct Record {
    int row;
    std::size_t fieldsEnd, kindsEnd;  // in fieldEnds_ and kinds_, after the record's own
    QString problem;
  };
  std::string text_;
  std::vector<std::size_t> fieldEnds_;  // in text_, of each field
  std::vector<CellKind> kinds_;
  std::vector<Record> records_;
};

// A batch of rows, read in order, and what the workers make of them.
struct Batch {
  BatchRecords records;
  std::vector<ListEntry> entries;  // of the records, made by the workers
  // Before which entry the note on the list's encoding is due; none when
  // entries.size().
  std::size_t encodingNoteAt = 0;
  std::string text;                         // the good rows' output, one after another, but for the long texts
  std::vector<SharedPieces::Piece> pieces;  // the long texts, each after its place in text
  struct End {
    std::size_t text, pieces;
  };
  std::vector<End> ends;  // of each entry: the sizes of text and pieces after it
  std::vector<std::string> reports;
  std::exception_ptr failure;
  bool done = false;

  // Empty, with the room of all it held given back.
  void Release() { *this = Batch(); }
  // Empty for the next rows, keeping the room of its output.
  void Reset() {
    records.Clear();
    text.clear();
    pieces.clear();
    ends.clear();
    reports.clear();
    failure = nullptr;
    done = false;
  }
};

// What one worker keeps from row to row: the texts in their written forms,
// and the room of a listing.
struct Formatter {
  JsonWriter json;
  TableWriter table;
  std::vector<std::string_view> fields;  // of the record in hand
  ResultListing listing;                 // of the row in hand
};

// Threads that work out batches, in any order; each batch is waited for in
// turn. The first thread starts at once; another only when a batch comes
// and every thread started is busy, up to the count given, so that a short
// list does not pay for threads it never needs. A thread that cannot be
// started leaves the work to those running.
class Workers {
 public:
  Workers(int count, std::function<void(Batch&, Formatter&)> work)
      : work_(std::move(work)), most_(static_cast<std::size_t>(count)) {
    threads_.reserve(most_);
    threads_.push_back(CurrentThreadCalls().start([this] { Loop(); }));
  }
  ~Workers() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  void Submit(Batch& batch) {
    bool start = false;
    {
      const std::lock_guard lock(mutex_);
      queue_.push_back(&batch);
      start = idle_ < queue_.size() && threads_.size() < most_;
      if (start) ++idle_;
    }
    ready_.notify_one();
    if (!start) return;
    try {
      threads_.push_back(CurrentThreadCalls().start([this] { Loop(); }));
    } catch (...) {
      const std::lock_guard lock(mutex_);
      --idle_;
      most_ = threads_.size();
    }
  }
  void Wait(Batch& batch) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return batch.done; });
  }

 private:
  void Loop() {
    Formatter formatter;
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        --idle_;
        batch = queue_.front();
        queue_.pop_front();
      }
      work_(*batch, formatter);
      {
        const std::lock_guard lock(mutex_);
        batch->done = true;
        ++idle_;
      }
      done_.notify_all();
    }
  }

  std::function<void(Batch&, Formatter&)> work_;
  std::mutex mutex_;
  std::condition_variable ready_, done_;
  std::deque<Batch*> queue_;
  std::size_t idle_ = 1;  // threads started and not working out a batch, the first among them
  bool stopping_ = false;
  std::size_t most_;                  // threads that may be started
  std::vector<std::thread> threads_;  // started by the reading thread only
};

}  // namespace

ExitCode ListRun::Read(std::unique_ptr<RecordReader> records, const QString& name,
                       const std::function<int()>& lastRow) {
  PeopleListReader reader(std::move(records));
  for (const std::string& column : reader.IgnoredColumns()) {
    note_(name, Texts::tr("the column \"%1\" is ignored").arg(FromUtf8(column)));
  }
  int last = 0;
  if (options_.reportDir) {
    OnFile(*options_.reportDir, [](const std::filesystem::path& path) {
      std::error_code error;
      std::filesystem::create_directories(path, error);
      if (error) throw MakeFileError(error, path);
    });
    last = lastRow();
  }
  const bool printing = options_.json || options_.formatGiven || !options_.reportDir;
  const bool table = options_.format == Options::Format::kCsv;
  if (printing && table) TableWriter::AppendHeader(output_.Text());
  const WrittenTexts longTexts(context_.texts);

  // Each row's reading, its report's bytes and its printed form, in a
  // worker.
  const auto work = [&](Batch& batch, Formatter& formatter) {
    try {
      batch.entries.resize(batch.records.Count());
      for (std::size_t index = 0; index < batch.records.Count(); ++index) {
        reader.Fill(batch.records.View(index, formatter.fields), batch.entries[index]);
      }
      batch.ends.reserve(batch.entries.size());
      if (options_.reportDir) batch.reports.resize(batch.entries.size());
      for (std::size_t index = 0; index < batch.entries.size(); ++index) {
        const ListEntry& entry = batch.entries[index];
        if (entry.problem.isEmpty()) {
          ResultListing& listing = formatter.listing;
          ListingFor(entry.person, context_.today, context_.texts, listing);
          if (options_.reportDir) {
            batch.reports[index] = ReportFor(entry.person, context_.today, context_.now, listing, context_.regional);
          }
          const SharedPieces shared{longTexts, batch.pieces};
          if (printing && table) {
            formatter.table.Append(batch.text, entry.person, listing, entry.row, &shared);
          } else if (printing) {
            formatter.json.Append(batch.text, entry.person, context_.today, listing, entry.row, &shared);
          }
        }
        batch.ends.push_back({batch.text.size(), batch.pieces.size()});
      }
    } catch (...) {
      batch.failure = std::current_exception();
    }
  };

  bool encodingNoted = false;
  const auto noteEncoding = [&] {
    if (encodingNoted || options_.encoding || reader.Encoding() != TextEncoding::kCp1251) return false;
    encodingNoted = true;
    return true;
  };
  Progress progress(printing);
  std::size_t read = 0, written = 0, refused = 0;
  // The batch's rows in the list's order: output, reports and messages.
  const auto deliver = [&](Batch& batch) {
    if (batch.failure) std::rethrow_exception(batch.failure);
    // The good rows' output up to the next message goes out in one piece;
    // rows with long texts row by row, gathered with the texts from where
    // they are kept.
    Batch::End from{0, 0}, to{0, 0};
    std::size_t row = 0;  // the first entry that may have output still to write
    std::vector<std::string_view> pieces;
    const auto writeRows = [&] {
      if (to.pieces == from.pieces) {
        output_.Write(std::string_view(batch.text).substr(from.text, to.text - from.text));
        from = to;
        return;
      }
      for (; row < batch.ends.size() && batch.ends[row].text <= to.text && batch.ends[row].pieces <= to.pieces; ++row) {
        const Batch::End& end = batch.ends[row];
        if (end.text <= from.text && end.pieces <= from.pieces) continue;  // written already, or no output
        pieces.clear();
        std::size_t at = from.text;
        for (std::size_t index = from.pieces; index < end.pieces; ++index) {
          const SharedPieces::Piece& piece = batch.pieces[index];
          pieces.push_back(std::string_view(batch.text).substr(at, piece.at - at));
          pieces.push_back(piece.text);
          at = piece.at;
        }
        pieces.push_back(std::string_view(batch.text).substr(at, end.text - at));
        output_.Write(pieces);
        from = end;
      }
    };
    for (std::size_t index = 0; index < batch.entries.size(); ++index) {
      const ListEntry& entry = batch.entries[index];
      if (index == batch.encodingNoteAt) {
        writeRows();
        note_(name, Texts::tr("not UTF-8, read as Windows-1251 (--encoding names another encoding)"));
      }
      ++read;
      if (!entry.problem.isEmpty()) {
        ++refused;
        progress.Interrupt();
        writeRows();
        output_.Finish();
        note_(name, entry.problem);
        continue;
      }
      if (options_.reportDir) {
        writeRows();  // a report that fails ends the list after the rows before it
        const QString file = QDir(*options_.reportDir).filePath(ReportFileName(entry.row, last, entry.person.surname));
        try {
          OnFile(file, [&](const std::filesystem::path& path) { WriteFileSafely(path, batch.reports[index]); });
        } catch (const FileFailure& failure) {
          throw FileFailure(RowName(entry.row), FromUtf8(failure.what()));
        }
      }
      to = batch.ends[index];
      ++written;
      progress.Step();
    }
    writeRows();
    if (batch.encodingNoteAt == batch.entries.size()) {
      note_(name, Texts::tr("not UTF-8, read as Windows-1251 (--encoding names another encoding)"));
    }
  };

  // Reads the next batch; a fault that ends the list is kept until the rows
  // before it are delivered.
  std::exception_ptr fault;
  std::size_t rowsRead = 0;
  CsvRecord record;  // the one read last, its fields' room kept for the next
  const auto readBatch = [&](Batch& batch) {
    const std::size_t rows = std::min(kBatchRows, std::max(kFirstBatchRows, rowsRead));
    try {
      batch.encodingNoteAt = kBatchRows + 1;
      while (batch.records.Count() < rows) {
        if (!reader.NextRecord(record)) break;
        if (noteEncoding()) batch.encodingNoteAt = batch.records.Count();
        batch.records.Add(record);
      }
    } catch (...) {
      fault = std::current_exception();
    }
    const std::size_t count = batch.records.Count();
    rowsRead += count;
    if (!fault && count < rows && noteEncoding()) batch.encodingNoteAt = count;
    return !fault && count == rows;
  };

  const std::size_t threads = options_.jobs > 1 ? static_cast<std::size_t>(options_.jobs) : 0;
  if (threads == 0) {
    Formatter formatter;
    Batch batch;
    for (bool more = true; more;) {
      batch.Reset();
      more = readBatch(batch);
      work(batch, formatter);
      deliver(batch);
    }
  } else {
    // The batches go round: the reader fills a free one, the workers work it
    // out, and a writer of its own delivers each in the list's order and
    // frees it, so that reading goes on while the output waits for its
    // reader. The batches outlive the workers, which finish those in hand.
    std::vector<std::unique_ptr<Batch>> batches;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch*> free, order;
    bool ended = false;         // the last batch has been read
    std::exception_ptr failed;  // the writer's failure, which ends the list
    for (std::size_t index = 0; index < threads + 2; ++index) {
      free.push_back(batches.emplace_back(std::make_unique<Batch>()).get());
    }
    Workers workers(static_cast<int>(threads), work);
    std::thread writer = CurrentThreadCalls().start([&] {
      for (;;) {
        Batch* batch = nullptr;
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return !order.empty() || ended; });
          if (order.empty()) return;
          batch = order.front();
          order.pop_front();
        }
        workers.Wait(*batch);
        try {
          deliver(*batch);
        } catch (...) {
          const std::lock_guard lock(mutex);
          failed = std::current_exception();
          changed.notify_all();
          return;
        }
        // Once the whole list is read, a batch delivered is not needed again,
        // and its memory goes back now rather than all at the end.
        batch->Reset();
        bool reading = false;
        {
          const std::lock_guard lock(mutex);
          reading = !ended;
          if (reading) free.push_back(batch);
        }
        if (reading) {
          changed.notify_all();
        } else {
          batch->Release();
        }
      }
    });
    for (bool more = true; more;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !free.empty() || failed; });
        if (failed) break;
        batch = free.front();
        free.pop_front();
      }
      more = readBatch(*batch);
      workers.Submit(*batch);
      {
        const std::lock_guard lock(mutex);
        order.push_back(batch);
      }
      changed.notify_all();
    }
    std::deque<Batch*> unused;
    {
      const std::lock_guard lock(mutex);
      ended = true;
      unused.swap(free);
    }
    changed.notify_all();
    for (Batch* batch : unused) batch->Release();
    writer.join();
    if (failed) std::rethrow_exception(failed);
  }
  if (fault) std::rethrow_exception(fault);
  progress.Interrupt();
  output_.Finish();
  note_(name, Texts::tr("rows read: %1, written: %2, refused: %3").arg(read).arg(written).arg(refused));
  return refused > 0 ? ExitCode::kBadRows : ExitCode::kDone;
}

}  // namespace zirvelon::cli
