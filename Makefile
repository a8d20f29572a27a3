# Thin front over the CMake presets; see README.md.
.PHONY: run test build clean

build:
	bash scripts/install-deps.sh
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $$(nproc)

run: build
	bash scripts/run.sh

test:
	bash scripts/test.sh

clean:
	rm -rf build
