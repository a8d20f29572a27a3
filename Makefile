# Thin front over the CMake presets; see README.md.
.PHONY: run test build screenshot clean

build:
	bash scripts/install-deps.sh
	cmake --preset dev >/dev/null
	cmake --build --preset dev -j $$(nproc)

run: build
	bash scripts/run.sh

screenshot: build
	build/dev/form/ombrix_screenshot docs/images/calculator.png

test:
	bash scripts/test.sh

clean:
	rm -rf build
