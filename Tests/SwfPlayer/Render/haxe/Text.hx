import flash.display.MovieClip;
import flash.text.TextField;

/** Text from HTML on a black stage of 200 x 100: a red and a white bold run, then a larger green line. **/
class Text extends MovieClip {
	final field = new TextField();

	public function new() {
		super();
		final dynamicField:Dynamic = field;
		final format:Dynamic = dynamicField.getTextFormat();
		format.font = "Arial";
		format.size = 20;
		format.color = 0xFFFFFF;
		dynamicField.setTextFormat(format);
		field.width = 200;
		field.height = 100;
		field.multiline = true;
		field.htmlText = "<font color='#FF0000'>RED</font> <b>B&amp;W</b><br/><font color=\"#00FF00\" size=\"+10\">GREEN</font>";
		addChild(field);
	}

	public function plainText():String return field.text;

	public function lines():Int return field.numLines;
}
