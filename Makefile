# Wrapper for the usual jobs. `make run` generates the help of the example units with the
# shipped settings and templates; `make test` builds and runs the whole test suite. Each job
# uses a preset of CMakePresets.json (dev: build/, asan: build-asan/), so a build made with
# `cmake --preset dev` and one made here are the same build.
BUILD := build
JOBS ?= $(shell nproc)
OUT ?= out

.PHONY: all deps configure build run test asan bench format format-check lint clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset dev >/dev/null

build: configure
	@cmake --build --preset dev -j$(JOBS)

run: build
	@$(BUILD)/bin/scrivet-gen -o $(OUT) examples
	@echo "Help documents written to $(abspath $(OUT))/:"
	@ls -1 $(OUT) | sed 's/^/  /'

test: build
	@ctest --preset dev -j$(JOBS)

# The core libraries and their tests under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer; any report fails the run.
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j$(JOBS)
	@ctest --preset asan -j$(JOBS)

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

# Fails when a layer includes from a layer above it or Qt appears outside app/.
lint:
	@scripts/lint.sh

clean:
	@rm -rf $(BUILD) $(OUT)
