package kit;

import flash.display.Sprite;
import flash.text.TextField;

/** One line or a paragraph of text in the kit's faces. **/
class Label extends Sprite {
	public var text(default, set):String;

	final field = new TextField();
	final format:Dynamic;
	final points:Int;
	final fit:Bool;
	/** The size that the text shows at: its own, or smaller where it was made to fit. **/
	var shown:Int;

	/** `align` is "left", "center" or "right" within `width`. With `fit` the text stays on one line, made smaller
		until it fits. **/
	public function new(text:String, width:Float, ?size:Int, ?colour:Int, ?align:String, heavy = false, fit = false) {
		super();
		points = size == null ? Look.TEXT : size;
		this.fit = fit;
		// The player's format object is taken from the field itself, as the class has no constructor here. The field
		// takes the kit's face first: each change of its size or wrapping lays it out again in the face it has.
		final textField:Dynamic = field;
		format = textField.getTextFormat();
		format.font = heavy ? Look.FACE_HEAVY : Look.FACE;
		format.color = colour == null ? Look.INK : colour;
		format.align = align == null ? "left" : align;
		applySize(points);
		field.width = width;
		field.height = points * 1.5;
		field.multiline = !fit;
		field.wordWrap = !fit;
		field.selectable = false;
		mouseEnabled = false;
		addChild(field);
		this.text = text;
	}

	function set_text(value:String):String {
		text = value == null ? "" : value;
		// The field takes the kit's face before it holds any text, so it never lays the text out in the player's own.
		shown = points;
		applySize(shown);
		field.text = text;
		applySize(shown);
		// The player breaks a line that is too long, so a wider text shows as a second line.
		while (fit && shown > Look.TEXT_LEAST && (field.textWidth > field.width - 4 || field.textHeight > shown * 1.5)) {
			shown -= 2;
			applySize(shown);
		}
		return text;
	}

	/** Labels that read as one set, as the titles of a row of cards, show at one size: the smallest that any of them
		was made to fit at. **/
	public static function shareSize(labels:Array<Label>):Void {
		var smallest = 0;
		for (label in labels)
			if (smallest == 0 || label.shown < smallest)
				smallest = label.shown;
		for (label in labels)
			if (label.shown != smallest) {
				label.shown = smallest;
				label.applySize(smallest);
			}
	}

	/** Shows `markup`, the player's HTML text (font colours, images), in the label's face and size. **/
	public function showMarkup(markup:String):Void {
		// Emptied first: the player takes a text equal to the one it holds as no change, and keeps it plain.
		text = "";
		final textField:Dynamic = field;
		textField.htmlText = markup;
		applySize(shown);
	}

	/** The height of the text as laid out, at the size that it was made to fit. **/
	public function textHeight():Float return field.textHeight;

	function applySize(size:Int):Void {
		format.size = size;
		final textField:Dynamic = field;
		textField.setTextFormat(format);
	}
}
