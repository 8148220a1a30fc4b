# Wrapper for the usual jobs. `make run` generates the help of the example units with the
# shipped settings and templates; `make test` builds and runs the whole test suite.
BUILD ?= build
JOBS ?= $(shell nproc)
OUT ?= out

.PHONY: all deps configure build run test asan bench format format-check clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@$(BUILD)/bin/scrivet-gen -o $(OUT) examples
	@echo "Help documents written to $(abspath $(OUT))/:"
	@ls -1 $(OUT) | sed 's/^/  /'

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)

# The core libraries and their tests under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer; any report fails the run.
asan: deps
	@cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSCRIVET_SANITIZE=ON \
	  -DSCRIVET_BUILD_APP=OFF -DSCRIVET_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j$(JOBS)
	@cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

# Each fuzz target for five minutes (FUZZ_SECONDS to change) on its corpus plus fresh inputs.
.PHONY: fuzz
fuzz:
	@scripts/fuzz.sh $${FUZZ_SECONDS:-300}

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails when a C++ file does not follow .clang-format.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	@rm -rf $(BUILD) $(OUT)
