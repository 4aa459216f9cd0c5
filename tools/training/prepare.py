"""The structure model's input made exactly as VozudOzev/Structure/StructurePredictor.cpp and
TableFormer::input make it, with the reference libraries that the C++ resizers reproduce:

  1. the capture rendered at 144 dpi (PIL, Lanczos, over the page's box), unless it
     already is that size;
  2. that page scaled to a height of 1024 (OpenCV, area averaging);
  3. the table region (72-dpi points, rounded, doubled, scaled) cut out of it;
  4. the crop normalised per channel, resized to S x S (OpenCV, bilinear, in double
     precision), divided by 255, planar, the second axis over image columns.
"""
import cv2
import numpy as np
from PIL import Image


class Page:
    """A capture on its way to the structure model: the 144-dpi page scaled to height 1024."""

    def __init__(self, image, dpi_x, dpi_y):
        self.source = image.convert("RGB")
        W, H = self.source.size
        self.dpi = (float(dpi_x), float(dpi_y))
        self.pw = W * 72.0 / self.dpi[0]
        self.ph = H * 72.0 / self.dpi[1]
        self.w144 = max(1, int(round(2 * self.pw)))
        self.h144 = max(1, int(round(2 * self.ph)))
        box = (0.0, 0.0, self.pw * self.dpi[0] / 72.0, self.ph * self.dpi[1] / 72.0)
        if (self.w144, self.h144) == (W, H) and box[2] == W and box[3] == H:
            page144 = self.source
        else:
            page144 = self.source.resize((self.w144, self.h144), Image.LANCZOS, box=box)
        self.s = 1024.0 / self.h144
        self.ws = max(1, int(self.s * self.w144))
        self.scaled = cv2.resize(np.asarray(page144), (self.ws, 1024), interpolation=cv2.INTER_AREA)

    def crop_rect(self, region):
        """The scaled page's pixels [x0, x1) x [y0, y1) a region (l, t, r, b in points) reads."""
        on = [2 * round(v) * self.s for v in region]
        x0 = min(max(int(round(on[0])), 0), self.ws)
        x1 = min(max(int(round(on[2])), x0), self.ws)
        y0 = min(max(int(round(on[1])), 0), 1024)
        y1 = min(max(int(round(on[3])), y0), 1024)
        return x0, y0, x1, y1

    def crop(self, region):
        x0, y0, x1, y1 = self.crop_rect(region)
        return self.scaled[y0:y1, x0:x1]

    def to_scaled(self, box):
        """A box in source pixels (l, t, r, b) on the scaled page."""
        fx = 72.0 / self.dpi[0] * 2 * self.ws / self.w144
        fy = 72.0 / self.dpi[1] * 2 * 1024.0 / self.h144
        return [box[0] * fx, box[1] * fy, box[2] * fx, box[3] * fy]


def encoder_input(crop, side, mean, std):
    """3 x S x S float32 for an H x W x 3 uint8 crop."""
    px = crop.astype(np.float64)
    px = (px - np.array(mean, dtype=np.float64) * 255) / np.array(std, dtype=np.float64)
    resized = cv2.resize(px, (side, side), interpolation=cv2.INTER_LINEAR)
    return np.ascontiguousarray(np.transpose(resized / 255.0, (2, 1, 0)).astype(np.float32))
